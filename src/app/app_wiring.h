#pragma once

#include <memory>

class AppRouter;
class HttpClient;
class QApplication;

// Everything the application plugs together around its window before the first page is built: Qt's own
// translations, the theme, the de-duplication and staff interceptors on the client, the dialog-based staff
// prompts, the shift banner, the side menu and the feature connections. main() calls it once; tests that
// drive the whole client call the same function, so they drive exactly what users get.
void wireApplication(QApplication& app, HttpClient& client);

// Takes out what wireApplication put in that outlives a test: the staff prompts, the side menu and the
// feature connections (the interceptors go with their client; the shift banner stays registered, once per
// process).
void unwireApplication();

// A router over the application's route table with the application's own observers of its navigators, built
// as the application's router is (tests that drive the whole window create theirs with it).
std::unique_ptr<AppRouter> createAppRouter();
