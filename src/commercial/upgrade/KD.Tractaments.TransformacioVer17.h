#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Empreses.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace dal {
class Connection;
struct FieldInfo;
}

// The company-data upgrade after "16.A007": steps 008 to 00F here, 00G to 00I in
// KD.Tractaments.TransformacioVer18. Every step reports the failure of any of its statements
// and can run again over a database where it failed half-way: a column already there with the
// intended type is not added again, a procedure is replaced without ever being missing, the
// remote-terminal tables are rebuilt with their rows.

// The data version of a company as the chain reads it: the major part (4 characters) and the
// minor one, trimmed and padded on the left with "0" to 3 characters ("8" reads "008").
struct tKDVersioDades {
    QString Major;
    QString Menor;
};
QString NormalitzaMenorVersio(const QString& parMenor);
tKDVersioDades VersioDeText(const QString& parVersio);
// Reads "SELECT I_VERDAT FROM <module>INI" (the first row); false with the reason when it cannot.
bool LlegeixVersioDades(dal::Connection& parConnexio, tKDVersioDades& parVersio, QString& parError);
// Writes major + minor into I_VERDAT; false with the reason (the chain stops there).
bool EscriuVersioDades(dal::Connection& parConnexio, const tKDVersioDades& parVersio, QString& parError);

// One upgrade step: a component with its result, the company connection and the reason of a
// failure. Transforma runs the step; resultat says whether it succeeded.
class tKDTransforma : public QObject {
public:
    explicit tKDTransforma(dal::Connection& parConnexio, QObject* aOwner = nullptr);

    bool resultat = true;
    dal::Connection& Connexio;
    QString Error;

    // The step's code: the minor version it leaves ("008" ... "00I").
    virtual QString Codi() const = 0;
    virtual void Transforma(QObject* Sender) = 0;

    // Called before each statement of every step with the step's code and the statement;
    // answering false makes that statement fail (tests inject faults with it).
    static inline std::function<bool(const QString& parCodi, const QString& parSQL)> OnAbansSentencia;
    // Called as each step starts, with its code.
    static inline std::function<void(const QString& parCodi)> OnIniciPas;
    // Progress of a long step, 0..100 (the operation-in-progress window's bar).
    static inline std::function<void(int parPercentatge)> OnProgres;

protected:
    // Firebird or MySQL; any other engine raises "SGBD no soportado".
    bool EsFirebird() const;
    // One statement in a transaction of its own; a failure is recorded and clears resultat.
    bool Executa(const QString& parSQL, const QVariantMap& parParametres = {});
    // The same, the failure only noted in Error (steps whose statement may fail).
    bool Intenta(const QString& parSQL);
    // Records a failure.
    bool Falla(const QString& parMotiu);

    // A text column of parLongitud characters added after parAncora unless it is already there
    // with that width; placed right after the anchor when it is elsewhere. parAfegeix is the
    // engine's ADD statement, parDefinicioMySQL the column's type and default for a MODIFY.
    bool AfegeixColumna(const QString& parTaula, const QString& parCamp, int parLongitud, const QString& parAncora,
                        const QString& parAfegeix, const QString& parDefinicioMySQL);
    // A Firebird column's default dropped unless it has none.
    bool TreuDefaultFirebird(const QString& parTaula, const QString& parCamp);
    // A Firebird text column widened to CHAR(parLongitud) unless it is already that wide.
    bool AmpliaColumnaFirebird(const QString& parTaula, const QString& parCamp, int parLongitud);
};

class tKDTransforma0008 : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("008"); }
    void Transforma(QObject* Sender) override;
};

class tKDTransforma0009 : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("009"); }
    void Transforma(QObject* Sender) override;
};

// Installs the stock procedures (and on Firebird the stock triggers) from the same definitions
// a new company gets.
class tKDTransforma000A : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00A"); }
    void Transforma(QObject* Sender) override;
};

class tKDTransforma000B : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00B"); }
    void Transforma(QObject* Sender) override;
};

class tKDTransforma000C : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00C"); }
    void Transforma(QObject* Sender) override;
};

// Rebuilds the remote-terminal tables KDCVC and KDCLG with terminal codes of 12 characters.
class tKDTransforma000D : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00D"); }
    void Transforma(QObject* Sender) override;
};

// Data repairs: warehouses of consumption lines, invoice discount amounts (from 2017 on),
// the payment means' reader mark, orphan point-of-sale lines; the blocks' data column.
class tKDTransforma000E : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00E"); }
    void Transforma(QObject* Sender) override;
    // Rows per batch of the discount updates.
    static constexpr int MidaLot = 500;
    // Batches of discount updates run by the last Transforma, and invoices written.
    int LotsExecutats = 0;
    int FacturesCorregides = 0;

private:
    bool CorregeixDescomptes(bool parVenda);
};

// Rebuilds the remote-terminal tables with terminal codes of 10 characters.
class tKDTransforma000F : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00F"); }
    void Transforma(QObject* Sender) override;
};

// KDCVC and KDCLG as the remote-terminal steps create them: the dictionary's columns without the
// ones later steps add, the terminal code parLongitudTerminal characters long, no foreign keys.
tZ72DefTaula DefinicioKDCVCPas(int parLongitudTerminal);
tZ72DefTaula DefinicioKDCLGPas(int parLongitudTerminal);
// Drops and creates KDCLG and KDCVC from those definitions, carrying their rows across by the
// columns both layouts share. On failure the old tables are put back with their rows. Rows an
// earlier attempt left only in a copy aside (killed part-way) are put back first
// (RecuperaCopiaApart); a table holding fewer rows than its copy aside is refused, both kept.
bool RefaTaulesTerminals(dal::Connection& parConnexio, int parLongitudTerminal, QString& parError);

// Runs a step: inside the operation-in-progress window when messages may be shown and a window
// is installed (OnExecutaPas), else directly. An exception out of the step is its failure.
bool ExecutaPasTransformacio(tKDTransforma& parPas, bool parPotMostrarMissatges);
// The operation-in-progress window of the steps (set by the program).
inline std::function<void(const std::function<void()>& parProces)> OnExecutaPas;

// Brings the data to "16.A00F": the older chain, then each step the stored minor version has not
// reached, the version written after each. 1 done (also with nothing to do); 8 a step or the
// version stamp failed, the version left at the last completed step; the older chain's codes
// otherwise. parError says why.
tZ72VerDades_ResultatTransformacio KDTransformaDadesVer17(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError = nullptr);

// The steps from the stored version: runs each step of parPassos whose code is above the stored
// minor part, stamping after each. Shared by both drivers.
tZ72VerDades_ResultatTransformacio ExecutaPassosTransformacio(dal::Connection& parConnexio,
                                                             const QList<tKDTransforma*>& parPassos,
                                                             bool parPotMostrarMissatges, QString* parError);
