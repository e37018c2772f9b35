#pragma once

class TestBackend;

// Scripts the answers of a small demo property: any e-mail address and the code "123456" sign in.
void installDemoProperty(TestBackend& backend);

// The essentials lists of the demo property (rooms, room types, halls ...).
class QJsonObject;
QJsonObject demoEssentials();
