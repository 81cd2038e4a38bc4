#pragma once
#include <QString>

// The stored form of a password (users, mail servers, the data server) and the password
// from its stored form: one self-inverse, length-keeping character transform. It only keeps
// passwords from being read at a glance; files that hold them are written readable by their
// owner alone.
QString TransformaClau(const QString& text);
// The same transform, used for the data-server settings.
QString TransformaClauServidor(const QString& text);
