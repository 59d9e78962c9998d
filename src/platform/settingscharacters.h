#pragma once
// The settings records hold their texts in Windows-1252: which characters of
// a text they cannot hold, and what the user is told about them.
#include <QString>

namespace platform {

// The characters of `text` outside Windows-1252, each once.
QString charactersNotInSettings(const QString& text);
// The German note that names them.
QString settingsCharactersMessage(const QString& characters);

} // namespace platform
