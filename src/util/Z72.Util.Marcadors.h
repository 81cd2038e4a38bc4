#pragma once
#include <QString>
#include <QStringList>

// Fills the markers of a language text written in the C style ("%s", "%d", "%u") in order, each
// with its own value: the first marker takes the first value, the second the second. Markers
// beyond the values stay as written, values beyond the markers are dropped; "%%" is one "%".
QString OmpleMarcadors(const QString& text, const QStringList& values);
