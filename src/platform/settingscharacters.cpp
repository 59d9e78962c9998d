/*
 * Finds the characters of a text that Windows-1252 settings cannot hold, and builds the German
 * note that names them, singular or plural.
 */
#include "platform/settingscharacters.h"

#include "platform/codec.h"

namespace platform {

QString charactersNotInSettings(const QString& text) {
    return codec::charactersWithoutByte(text, 0);
}

QString settingsCharactersMessage(const QString& characters) {
    qsizetype count = 0;
    // A surrogate pair, or a letter with combining marks, counts once: "e" followed by U+0301
    // gives a count of 1, so the singular sentence is used.
    for (const QChar c : characters)
        if (!c.isMark() && !c.isLowSurrogate()) ++count;
    const QString why = QStringLiteral("diese Einstellung wird im westeuropäischen Zeichensatz "
                                       "(Windows-1252) gespeichert.");
    return (count == 1
                ? QStringLiteral("Das Zeichen „%1“ kann hier nicht gespeichert werden: %2")
                : QStringLiteral("Die Zeichen „%1“ können hier nicht gespeichert werden: %2"))
        .arg(characters, why);
}

} // namespace platform
