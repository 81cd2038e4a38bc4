#pragma once
#include "Z72.Finestres.MantenimentR_B.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// Whether an editor is one of the password editors of the users windows: a tZ72Edit bound to
// a column and showing its text masked.
bool EsEditorClauUsuari(const QObject* parEditor);

// The data half shared by the users and terminal windows: both keep rows of USUARIOS on the
// common connection. Password editors never go through the reversible transform of the base
// back end: the login password (U_CLAVE) is stored as a salted hash and never shown back (an
// empty editor leaves it unchanged, a typed value replaces it); the mail passwords are stored
// encrypted and shown (masked) decrypted. Saving the logged-in user's own row reloads the
// user cache of the main thread context, so the program reads the new values at once.
class tZ72UsuarisMFF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tZ72UsuarisMFF_B(QObject* aOwner = nullptr);

    void ObraTaules() override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj,
                                               tZ72Taula* parTaula = nullptr) override;
    void fActualitzaDeValorsEditorsACampsTaula3(const tZ72LlistaObjectes& parLlistaObj, dal::Query& parQuery,
                                                int parNumTaula) override;
    void CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr) override;

    // Every column of the current row by name (empty without a row).
    QVariantMap ValorsRegistreActual() const;
    // Whether the current row is a supervisor's (U_SUPER "S").
    bool RegistreEsSupervisor() const;
    // Reloads the user cache of the main thread context when parCodi is the logged-in user.
    static void RefrescaUsuariActiuSiCal(const QString& parCodi);

    // Restricts the rows to one user code (empty: every row); takes effect at the next open.
    void RestringeixAUsuari(const QString& parCodi) { fNomesUsuari = parCodi.trimmed(); }
    QString UsuariRestringit() const { return fNomesUsuari; }

protected:
    // The initial password of the row being created (empty outside a creation).
    QString fClauInicial;

private:
    QString fNomesUsuari;
};

// Back end of the users window: creates users with the default settings and an initial
// password, refuses to delete or rename a supervisor. A password the supervisor gives another
// user is stored marked initial (HashClauInicialUsuari): that user chooses their own at the next
// login. A user's own change is stored unmarked.
class tZ72NUSMFF_B : public tZ72UsuarisMFF_B {
    Q_OBJECT
public:
    using tZ72UsuarisMFF_B::tZ72UsuarisMFF_B;

    // Asks the initial password of a new user (the code given); empty when none was given.
    std::function<QString(const QString& parCodi)> DemanaClauInicial;

    // Appends a row with every default setting, then creates it from the editors; a failure
    // returns to the row shown before. A new user starts with the default main-window placement.
    // The row is written with its initial password, the login password editor's text or else
    // DemanaClauInicial's answer; without one (or when the installation's supervisor is not the
    // one creating it) nothing is written and the creation is refused (kind bdErr_Otro, field
    // U_CLAVE, message in MissatgeError).
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    // Refuses (false, nothing deleted) when the row is a supervisor's.
    bool Esborra() override;
    // Refuses (kind bdErr_Otro, message in MissatgeError) to change a supervisor's code.
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    // After a creation by reference: writes the reference user's settings into the new current
    // row, except what is personal (code, name, password, mail, supervisor mark), which the new
    // user never takes from the reference. Raises on an engine failure.
    void CopiaValorsReferencia(const QVariantMap& parValors);
};

// Back end of the terminal settings window: the same rows; combos left without a selection
// take their first entry (the second for the second kitchen printer format).
class tZ72CUSMFF_B : public tZ72UsuarisMFF_B {
    Q_OBJECT
public:
    using tZ72UsuarisMFF_B::tZ72UsuarisMFF_B;

    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override;
    // Resets one group of settings (tZ72GrupValorsUsuari) of the current row and posts it.
    void PosaValorsInicialsaRegistreActual(int parGrup);
};
