/*
 * Sets up the program's application object: the constructor loads Qt's German catalogue and
 * installs the two application-wide key filters. notify() wraps every event delivery so that a
 * std::exception thrown by a handler is shown through reportException and the program goes on.
 */
#include "platform/application.h"

#include "platform/altletters.h"
#include "platform/buttonkeys.h"
#include "platform/error.h"
#include "platform/messagebox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installQtGerman();
    // Installed first, so that it comes after the filter of button keys,
    // which sees every key.
    installAltLetterTypesNothing();
    installEnterPressesFocusedButton();
}

void reportException(const std::exception& e) {
    const auto* error = dynamic_cast<const Error*>(&e);
    // An Error carries its own message; any other exception's what() is read as local 8-bit text.
    QString text = error ? error->message() : QString::fromLocal8Bit(e.what());
    showMessage(text, QStringLiteral("Fehler"), Icon::Error);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportException(e);
    }
    // A caught exception makes the event count as not handled.
    return false;
}

bool installQtGerman() {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    static QTranslator* installed = nullptr;
    if (installed && installed->parent() == app) return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A catalogue that fails to load is dropped and not remembered, so a later call tries
        // again.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace platform
