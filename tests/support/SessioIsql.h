#pragma once
// An isql-fb session attached to an embedded database file while a test works on it, as an
// administrator (or a support tool) keeps one open: with the engine's own settings, whose engine
// holds the file for that process alone, or with the program's shared engine root, which shares
// it. The session stays attached until the object goes.
#include <QProcess>
#include <QString>

namespace testsupport {

class SessioIsql {
public:
    enum class Motor {
        Propi,     // the system's engine settings (FIREBIRD unset): the file is that process's alone
        Compartit  // the program's engine root of this run (TestEngineRoot): the file is shared
    };
    SessioIsql(Motor parMotor, const QString& parBaseDades);
    ~SessioIsql();  // leaves the session and waits for the process to end
    SessioIsql(const SessioIsql&) = delete;
    SessioIsql& operator=(const SessioIsql&) = delete;

    // Runs statements (each ended by ";") and waits until isql has done them; false with what
    // isql said when one failed or it ended.
    bool Executa(const QString& parSentencies);
    // What isql wrote so far (for failure messages).
    QString Sortida() const { return QString::fromUtf8(fSortida); }
    // Whether this machine has isql-fb.
    static bool Disponible();

private:
    QProcess fProces;
    QByteArray fSortida;
    int fMarca = 0;
};

}  // namespace testsupport
