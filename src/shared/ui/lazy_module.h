#pragma once

// The charts and the print dialog live in modules of their own (dovrel_charts, dovrel_print) so that the
// client does not load Qt Charts, OpenGL and Qt Print Support at every start: they are opened the first time
// they are needed and stay loaded.

#include <QFunctionPointer>
#include <Qt>

class QWidget;

// The entry point `symbol` of the module `module` (a base name such as "dovrel_charts"), opening the module
// on first use from the client's folder (in builds with tests, else from the build folder). Null, with a
// warning, when the module cannot be opened or lacks the symbol; a module that failed is not tried again.
QFunctionPointer lazyModuleSymbol(const char* module, const char* symbol);

// Makes the module answer as one that cannot be opened (true), or as it is (false): how a screen stands
// without its charts is shown and tested so.
void setLazyModuleRefused(const char* module, bool refused);

template <typename Function>
Function lazyModuleFunction(const char* module, const char* symbol) {
    return reinterpret_cast<Function>(lazyModuleSymbol(module, symbol));
}

// Stands where a chart would be when the charts module cannot be loaded: a short plain text, as high as the
// chart.
QWidget* chartUnavailableNote(int height, Qt::Alignment alignment = Qt::AlignCenter);
