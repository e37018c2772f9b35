#include "shared/ui/lazy_module.h"

#include "app_localizations.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QLoggingCategory>
#include <QSet>

#include <map>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcLazyModule, "dovrel.modules")

// Test programs and tools live in folders of their own; the modules are built next to the client.
QStringList moduleFolders() {
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef DOVREL_MODULE_BUILD_DIR
    const QString built = QDir::cleanPath(QStringLiteral(DOVREL_MODULE_BUILD_DIR));
    if (!folders.contains(built)) {
        folders.append(built);
    }
#endif
    return folders;
}

std::unique_ptr<QLibrary> openModule(const QString& name) {
    QStringList failures;
    for (const QString& folder : moduleFolders()) {
        auto library = std::make_unique<QLibrary>(QDir(folder).filePath(name));
        // Widgets made by the module outlive any handle on it: it is never unloaded, not even at exit.
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (library->load()) {
            return library;
        }
        failures.append(library->errorString());
    }
    qCWarning(lcLazyModule).noquote()
        << QStringLiteral("Cannot load the module %1: %2").arg(name, failures.join(QStringLiteral("; ")));
    return nullptr;
}

QSet<QString>& refusedModules() {
    static QSet<QString> refused;
    return refused;
}

}  // namespace

void setLazyModuleRefused(const char* module, bool refused) {
    if (refused) {
        refusedModules().insert(QString::fromLatin1(module));
    } else {
        refusedModules().remove(QString::fromLatin1(module));
    }
}

QFunctionPointer lazyModuleSymbol(const char* module, const char* symbol) {
    // Only the UI thread builds charts and opens dialogs. A module that could not be opened stays in as none.
    static std::map<QString, std::unique_ptr<QLibrary>> modules;
    const QString name = QString::fromLatin1(module);
    if (refusedModules().contains(name)) {
        return nullptr;
    }
    auto found = modules.find(name);
    if (found == modules.end()) {
        found = modules.emplace(name, openModule(name)).first;
    }
    QLibrary* library = found->second.get();
    if (!library) {
        return nullptr;
    }
    const QFunctionPointer function = library->resolve(symbol);
    if (!function) {
        qCWarning(lcLazyModule).noquote() << QStringLiteral("The module %1 has no %2: %3")
                                                 .arg(name, QLatin1String(symbol), library->errorString());
    }
    return function;
}

QWidget* chartUnavailableNote(int height, Qt::Alignment alignment) {
    QLabel* note = plainLabel(AppLocalizations::current().commonChartUnavailable());
    note->setObjectName(QStringLiteral("chart_unavailable"));
    note->setAlignment(alignment);
    // The note takes the width its card has: unbroken, it would widen the card, and the page, past the
    // window.
    note->setWordWrap(true);
    note->setMinimumHeight(height);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    return note;
}
