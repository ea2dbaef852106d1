// Start-up: one instance, help, the splash window, the main window, the event loop.
#include <QApplication>
#include <QStyleFactory>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "app/AppContext.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "platform/qt/SingleInstance.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    // The locale's date and time separators are read through the C library.
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvela Quorin"));
    // Wayland matches the window to the installed desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.korvela.Quorin"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    auto instance = std::make_unique<quorin::SingleInstance>();
    if (!instance->acquired()) return 0;

    quorin::InitResources();
    const auto context = quorin::MakeSystemContext();
    context->help->Initialize();

    auto splash = std::make_unique<quorin::frmSplash>();
    splash->show();
    QApplication::processEvents();

    quorin::frmMain window(*context);
    // The program ends on the spot, as a stopped scan expects: the lock is the one thing let go.
    window.setProgramEnd([&instance] {
        instance.reset();
        std::_Exit(0);
    });
    if (!window.Load(splash.get())) return 1;
    splash.reset();
    window.show();
    quorin::ShowSettingsNotice(*context);
    return app.exec();
}
