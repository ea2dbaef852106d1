// Start-up: one instance (a second start hands over to it), help, the splash window, the main
// window, the event loop; with `--compare LETTER [FIRST SECOND]`, the Trace Report of those
// SnapShots at once.
#include <QApplication>
#include <QStyleFactory>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "app/AppContext.h"
#include "app/CompareAtStart.h"
#include "app/SecondStart.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "cli/ExitStatus.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/SingleInstance.h"
#include "resources/Resources.h"

namespace {

const QString kNoAnswer = QStringLiteral("Quorin is already running but does not answer.");

}  // namespace

int main(int argc, char** argv) {
    // The locale's date and time separators are read through the C library.
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvela Quorin"));
    // Wayland matches the window to the installed desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.korvela.Quorin"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    auto compareAtStart = quorin::ParseCompareAtStart(QApplication::arguments());
    if (!compareAtStart) {
        quorin::QtMessages().Show(QString::fromStdString(compareAtStart.message()), quorin::MessageIcon::Error);
        return quorin::cli::ExitStatus(compareAtStart.status());
    }

    auto instance = std::make_unique<quorin::SingleInstance>();
    if (!instance->acquired()) {
        // The running window comes to the front, and opens the report asked for.
        if (instance->HandOver(QApplication::arguments())) return 0;
        quorin::QtMessages().Show(kNoAnswer, quorin::MessageIcon::Error);
        return quorin::cli::ExitStatus(quorin::StatusCode::Busy);
    }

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
    instance->setHandler([&window](const QStringList& arguments) { quorin::TakeSecondStart(window, arguments); });
    if (*compareAtStart)
        if (const auto refused = quorin::StartCompareAtStart(window, **compareAtStart)) return *refused;
    window.show();
    quorin::ShowSettingsNotice(*context);
    return app.exec();
}
