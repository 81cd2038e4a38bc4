#pragma once
// The sheet of one agenda task ("KDCRFX01"): its data, its addressee and its detail broken into
// printed lines, read from the working table "KDTEMP" that the preparation fills.
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QStringList>

class LocalConnection;
class MemoryTable;
class tLLComponent;
class tZ72DadesDeThread;

class tKDCRFX_B {
public:
    // Characters of one printed line of the detail.
    static constexpr int AmpladaLinia = 120;
    // The printed lines of a detail: each line break ends a line; a longer run is cut after its
    // last blank (the word cut off starts the next line) or, without a blank, at the width. Counted
    // in characters, so accented text is never split inside a character. An empty detail is one
    // empty line.
    static QStringList TallaDetall(const QString& parDetall);
    // Fills the table "KDTEMP" on parLocal (created when missing) with one row per printed line of
    // task parNumero; a task that no longer exists (or a number that is none) leaves it empty.
    // False only when the table cannot be made or written.
    static bool OmpleTaula(tZ72DadesDeThread* parThread, const QString& parTipus, const QString& parNumero,
                           std::unique_ptr<LocalConnection>& parLocal, QString* parError = nullptr);
    // Before the report runs: the table above becomes the report's data, with DESTINATARIO_TIPO
    // and the report functions. True and nothing done for a component that is not a report.
    static bool Previ(tLLComponent& parComponent);
    static QString NomFormat() { return QStringLiteral("KDCRFX01"); }
};
