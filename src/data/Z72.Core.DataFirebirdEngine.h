#pragma once
// The embedded Firebird engine shared by the processes of one installation. By default the engine
// of a process holds each database file it opens for itself alone: a second program, a backup run
// by a scheduler or a support tool is then refused the file while the till has it open. Run in
// the engine's SuperClassic mode, the processes that use one lock folder open the same files at
// once and see each other's attachments. Processes that use different lock folders must never
// share a file: every process of an installation takes the installation's one lock folder.
#include <QString>

namespace dal {

// The engine installation the client library belongs to (its plugins, messages and character
// sets: "/usr/lib/x86_64-linux-gnu/firebird/3.0" on Debian); empty when none is found.
QString SystemFirebirdEngine();

// The contents of the engine settings a shared engine root holds ("firebird.conf").
QByteArray SharedEngineSettings();

// Makes parRoot an engine root of its own (its settings file, and the system engine's plugins,
// messages and character sets) and points this process, and the programs it starts, at it and at
// parLockFolder: FIREBIRD and FIREBIRD_LOCK, each only when the environment does not name one
// already. To be called before the first database call of the process: the engine reads its
// settings once. False, with the reason, when the root cannot be made; FIREBIRD is then left as
// it was (the engine runs with the system's settings).
bool PrepareSharedEmbeddedEngine(const QString& parRoot, const QString& parLockFolder, QString* parError = nullptr);

}  // namespace dal
