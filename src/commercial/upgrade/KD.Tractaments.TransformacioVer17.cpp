/*
 * Brings a company database from one data version to the next through a list of numbered steps.
 * The driver reads the stored version, runs the steps with a higher code in list order, and writes
 * the version after each success, so a later run resumes at the step that failed. Steps share a
 * base that runs statements, keeps the first error and offers column helpers which look at the
 * table before changing it. Two of the steps rebuild a pair of tables through copies set aside,
 * and another recalculates invoice discounts from the invoice lines and corrects those that
 * differ.
 */
#include "KD.Tractaments.TransformacioVer17.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Tractaments.ActualitzaVersio.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.MySQLDDL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The prefix of the configuration table's name: without global data it is KD, which gives KDINI.
QString Modul()
{
    return ExisteixGLOB() ? GLOB().Programa2() : QStringLiteral("KD");
}

// The columns of a table and where one of them is (-1 when absent).
struct Columnes {
    bool Existeix = false;
    QList<dal::FieldInfo> Llista;
    // The position counts from 0 and the name is compared without regard to case.
    int Index(const QString& camp) const
    {
        for (int i = 0; i < Llista.size(); ++i)
            if (Llista.at(i).name.compare(camp, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

Columnes LlegeixColumnes(dal::Connection& c, const QString& taula)
{
    Columnes r;
    r.Existeix = ColumnesTaula(c, taula, r.Llista);
    return r;
}

bool EsText(const dal::FieldInfo& f)
{
    return f.type == dal::FieldType::Char || f.type == dal::FieldType::VarChar;
}

// The name of a CREATE PROCEDURE statement ("" when it is not one).
QString NomProcediment(const QString& parSentencia)
{
    // The name must be unquoted and follow CREATE PROCEDURE at the start of the text; CREATE OR
    // ALTER does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+PROCEDURE\\s+([A-Za-z0-9_$]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(parSentencia);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------- version

QString NormalitzaMenorVersio(const QString& parMenor)
{
    // Pads to three characters, so "8" becomes "008" and "00A" stays as it is. Equal width is what
    // lets versions be compared as text, with "009" before "00A" because digits sort before
    // letters.
    return parMenor.trimmed().rightJustified(3, u'0');
}

tKDVersioDades VersioDeText(const QString& parVersio)
{
    // The first four characters are the major version and the next three the minor: "2017008"
    // gives "2017" and "008". With only "2017" the minor becomes "000", lower than the code of
    // every step in this sequence.
    return {parVersio.left(4), NormalitzaMenorVersio(parVersio.mid(4, 3))};
}

bool LlegeixVersioDades(dal::Connection& parConnexio, tKDVersioDades& parVersio, QString& parError)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT I_VERDAT FROM ") + Modul() + QStringLiteral("INI {LIMIT(1)}"));
    if (!q.Open()) {
        parError = q.LastError().message;
        return false;
    }
    // A table without rows is an error, not version 000, so that no step runs on a database whose
    // version is unknown.
    if (q.Eof()) {
        parError = Modul() + QStringLiteral("INI: sin fila de configuración");
        return false;
    }
    parVersio = VersioDeText(q.Value(0).toString());
    q.Close();
    return true;
}

bool EscriuVersioDades(dal::Connection& parConnexio, const tKDVersioDades& parVersio, QString& parError)
{
    // Stores both parts joined, as VersioDeText expects to split them: "2017" and "00A" give
    // "201700A". There is no WHERE, so the version goes into whatever rows the table has.
    if (parConnexio.ExecSQL(QStringLiteral("UPDATE KDINI SET I_VERDAT=:pI_VERDAT"),
                            {{QStringLiteral("pI_VERDAT"), parVersio.Major + parVersio.Menor}}))
        return true;
    parError = QStringLiteral("I_VERDAT: ") + parConnexio.LastError().message;
    return false;
}

// ---------------------------------------------------------------------------- step base

tKDTransforma::tKDTransforma(dal::Connection& parConnexio, QObject* aOwner) : QObject(aOwner), Connexio(parConnexio) {}

// Also serves as a check: an engine other than these two raises an exception, which
// ExecutaPasTransformacio turns into the failure of the step.
bool tKDTransforma::EsFirebird() const
{
    switch (Connexio.engine()) {
    case dal::Engine::Firebird:
        return true;
    case dal::Engine::MySQL:
        return false;
    default:
        throw Exception(QStringLiteral("SGBD no soportado"));
    }
}

// Keeps the first reason only, since later failures are usually its consequence, and puts the
// step's code before it. It returns false so that callers can fail and leave in one statement.
bool tKDTransforma::Falla(const QString& parMotiu)
{
    resultat = false;
    if (Error.isEmpty())
        Error = Codi() + QStringLiteral(": ") + parMotiu;
    return false;
}

// For statements the step depends on: a refusal by the hook or the server marks the whole step as
// failed.
bool tKDTransforma::Executa(const QString& parSQL, const QVariantMap& parParametres)
{
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), parSQL))
        return Falla(parSQL + QStringLiteral(": interrumpida"));
    if (Connexio.ExecSQL(parSQL, parParametres))
        return true;
    return Falla(parSQL + QStringLiteral(": ") + Connexio.LastError().message);
}

// For statements that may fail: neither the result nor the error of the step changes, and the
// caller decides what to do next.
bool tKDTransforma::Intenta(const QString& parSQL)
{
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), parSQL))
        return false;
    return Connexio.ExecSQL(parSQL);
}

// Leaves the column present and placed right after its anchor. It can be run again after an
// interruption: a column already there is not added twice, and one already in place is not moved.
bool tKDTransforma::AfegeixColumna(const QString& parTaula, const QString& parCamp, int parLongitud,
                                   const QString& parAncora, const QString& parAfegeix,
                                   const QString& parDefinicioMySQL)
{
    Columnes columnes = LlegeixColumnes(Connexio, parTaula);
    if (!columnes.Existeix)
        return Falla(parTaula + QStringLiteral(": la tabla no existe"));
    int index = columnes.Index(parCamp);
    if (index >= 0) {
        // Already there (an earlier attempt, or a newer layout): only a different kind stops.
        const dal::FieldInfo& f = columnes.Llista.at(index);
        // A text column at least as long as asked is accepted as it is; a shorter one or another
        // type stops the step.
        if (!EsText(f) || f.length < parLongitud)
            return Falla(parTaula + u'.' + parCamp + QStringLiteral(" ya existe como ") + f.sqlType);
    } else {
        if (!Executa(parAfegeix))
            return false;
        // The layout is read again because the positions known so far do not include the new
        // column.
        columnes = LlegeixColumnes(Connexio, parTaula);
        index = columnes.Index(parCamp);
        if (index < 0)
            return Falla(parTaula + u'.' + parCamp + QStringLiteral(": no se ha añadido"));
    }
    // Right after its anchor, wherever the table's layout put it.
    const int ancora = columnes.Index(parAncora);
    // Without the anchor in the table the column stays where it is, and that is not a failure.
    if (ancora < 0 || index == ancora + 1)
        return true;
    if (EsFirebird()) {
        // Positions in the statement count from 1. With the anchor at index 3 and the column at
        // index 9, the target is 5. With the column at index 1 it is 4, because taking the column
        // out moves the anchor one place back.
        const int posicio = (index < ancora ? ancora : ancora + 1) + 1;
        return Executa(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(parTaula, parCamp).arg(posicio));
    }
    // MODIFY restates the whole column, so the definition must carry its default too or the move
    // would lose it.
    return Executa(QStringLiteral("ALTER TABLE %1 MODIFY %2 %3 AFTER %4").arg(parTaula, parCamp, parDefinicioMySQL, parAncora));
}

bool tKDTransforma::TreuDefaultFirebird(const QString& parTaula, const QString& parCamp)
{
    // The catalogue is asked first, so the ALTER is sent only when there is a default and a
    // repeated run finds nothing to do.
    dal::Query q(Connexio, QStringLiteral("SELECT RDB$DEFAULT_SOURCE FROM RDB$RELATION_FIELDS "
                                          "WHERE RDB$RELATION_NAME=:pTAULA AND RDB$FIELD_NAME=:pCAMP"));
    q.SetParam(QStringLiteral("pTAULA"), parTaula);
    q.SetParam(QStringLiteral("pCAMP"), parCamp);
    if (!q.Open())
        return Falla(q.LastError().message);
    if (q.Eof())
        return Falla(parTaula + u'.' + parCamp + QStringLiteral(": la columna no existe"));
    const bool teDefault = !q.IsNull(0);
    q.Close();
    if (!teDefault)
        return true;
    return Executa(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(parTaula, parCamp));
}

bool tKDTransforma::AmpliaColumnaFirebird(const QString& parTaula, const QString& parCamp, int parLongitud)
{
    const Columnes columnes = LlegeixColumnes(Connexio, parTaula);
    const int index = columnes.Index(parCamp);
    // A column already long enough is left alone, so a longer one is not shortened. A missing
    // column goes on to the ALTER, and the server's refusal becomes the error.
    if (index >= 0 && EsText(columnes.Llista.at(index)) && columnes.Llista.at(index).length >= parLongitud)
        return true;
    return Executa(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE CHAR(%3)").arg(parTaula, parCamp).arg(parLongitud));
}

// ---------------------------------------------------------------------------- 008, 009

void tKDTransforma0008::Transforma(QObject*)
{
    resultat = true;
    if (EsFirebird()) {
        // The chain stops at the first helper that fails. Its value can be dropped because the
        // helper has already set resultat and Error.
        TreuDefaultFirebird(QStringLiteral("KDFAC"), QStringLiteral("F_NUM_FCO"))
            && AmpliaColumnaFirebird(QStringLiteral("KDFAC"), QStringLiteral("F_NUM_FCO"), 25)
            && TreuDefaultFirebird(QStringLiteral("KDREC"), QStringLiteral("R_NUM_FCO"))
            && AmpliaColumnaFirebird(QStringLiteral("KDREC"), QStringLiteral("R_NUM_FCO"), 25);
        return;
    }
    Executa(QStringLiteral("ALTER TABLE KDFAC MODIFY F_NUM_FCO varchar(25) DEFAULT NULL"))
        && Executa(QStringLiteral("ALTER TABLE KDREC MODIFY R_NUM_FCO varchar(25) DEFAULT NULL"));
}

void tKDTransforma0009::Transforma(QObject*)
{
    resultat = true;
    if (EsFirebird()) {
        // Where step 008 has already run, the KDREC calls find nothing to change and only V_NIF is
        // left to widen.
        TreuDefaultFirebird(QStringLiteral("KDREC"), QStringLiteral("R_NUM_FCO"))
            && AmpliaColumnaFirebird(QStringLiteral("KDREC"), QStringLiteral("R_NUM_FCO"), 25)
            && AmpliaColumnaFirebird(QStringLiteral("KDTPV"), QStringLiteral("V_NIF"), 14);
        return;
    }
    Executa(QStringLiteral("ALTER TABLE KDFAC MODIFY F_NUM_FCO varchar(25) DEFAULT NULL"))
        && Executa(QStringLiteral("ALTER TABLE KDREC MODIFY R_NUM_FCO varchar(25) DEFAULT NULL"))
        && Executa(QStringLiteral("ALTER TABLE KDTPV MODIFY V_NIF varchar(14) DEFAULT '' "));
}

// ---------------------------------------------------------------------------- 00A

void tKDTransforma000A::Transforma(QObject*)
{
    resultat = true;
    if (EsFirebird()) {
        // The same objects a new company gets, written CREATE OR ALTER: the procedures first
        // (the triggers call them), then the triggers of lines, pending movements and tickets.
        for (const char* taula : {"KDSMA", "KDMOV", "KDTIK"}) {
            const QString text = DonaDDLProcessosEmpresaFireBird(QLatin1String(taula));
            // The hook gets the whole script of a table at once, not its single statements.
            if (OnAbansSentencia && !OnAbansSentencia(Codi(), text)) {
                Falla(QLatin1String(taula) + QStringLiteral(": interrumpida"));
                return;
            }
            dal::Script script(Connexio);
            if (!script.Execute(text)) {
                // Only the first error of the script is reported, with its statement cut to 80
                // characters.
                const dal::ScriptError e = script.Errors().value(0);
                Falla(e.statement.left(80) + QStringLiteral(": ") + e.error.message);
                return;
            }
        }
        return;
    }
    // MySQL: each procedure replaced so that the triggers never find it missing. A server with
    // CREATE OR REPLACE (MariaDB) swaps it in one statement; elsewhere the new text is first made
    // under another name, so that a text the server refuses leaves the old procedure in place.
    for (const dal::ScriptStatement& s : dal::SplitScript(DonaDDLProcedimentsEmpresaMySQL(QStringLiteral("KDSMA")))) {
        const QString nom = NomProcediment(s.text);
        // Statements of the script that do not create a procedure are passed over.
        if (nom.isEmpty())
            continue;
        // Matches just the heading with this name, so the replacements below change the name being
        // created and leave the body alone.
        const QRegularExpression capcalera(QStringLiteral("^\\s*CREATE\\s+PROCEDURE\\s+") + nom,
                                                  QRegularExpression::CaseInsensitiveOption);
        QString substitut = s.text;
        substitut.replace(capcalera, QStringLiteral("CREATE OR REPLACE PROCEDURE ") + nom);
        // Uses Intenta because a server without CREATE OR REPLACE refuses the statement, and that
        // refusal only means taking the longer way below.
        if (Intenta(substitut))
            continue;
        const QString prova = nom + QStringLiteral("_NOU");
        QString textProva = s.text;
        textProva.replace(capcalera, QStringLiteral("CREATE PROCEDURE ") + prova);
        // A trial procedure left by an interrupted run would make the CREATE fail, so it is
        // dropped first.
        Intenta(QStringLiteral("DROP PROCEDURE IF EXISTS ") + prova);
        if (!Executa(textProva))
            return;
        // The server has accepted the text by now. The trial copy is removed, and only then is the
        // real procedure dropped and created again.
        Intenta(QStringLiteral("DROP PROCEDURE IF EXISTS ") + prova);
        if (!Executa(QStringLiteral("DROP PROCEDURE IF EXISTS ") + nom) || !Executa(s.text))
            return;
    }
}

// ---------------------------------------------------------------------------- 00B, 00C

void tKDTransforma000B::Transforma(QObject*)
{
    resultat = true;
    const bool fb = EsFirebird();
    // On Firebird the column is added at the end and AfegeixColumna moves it after the anchor; on
    // MySQL the AFTER clause places it at once. The MySQL definition is also passed on its own,
    // for the case where an existing column has to be moved.
    const auto afegeix = [&](const char* taula, const char* camp, const char* ancora, const char* perDefecte) {
        const QString t = QLatin1String(taula);
        const QString c = QLatin1String(camp);
        const QString d = QLatin1String(perDefecte);
        const QString mysql = QStringLiteral("VARCHAR(1) DEFAULT '%1'").arg(d);
        const QString sql = fb ? QStringLiteral("ALTER TABLE %1 ADD %2 CHAR DEFAULT '%3' COLLATE ES_ES_CI_AI").arg(t, c, d)
                               : QStringLiteral("ALTER TABLE %1 ADD %2 %3 AFTER %4").arg(t, c, mysql, QLatin1String(ancora));
        return AfegeixColumna(t, c, 1, QLatin1String(ancora), sql, mysql);
    };
    // The updates come after the three columns are known to exist. They cover whole tables, so a
    // column found already there ends with the same values as a new one.
    afegeix("KDCLI", "C_IMPU_ESP", "C_COMENTAR", "S") && afegeix("KDPCL", "C_IMPU_ESP", "C_COMENTAR", "S")
        && afegeix("KDINI", "I_AZUCAR", "I_S_CARNIC", "") && Executa(QStringLiteral("UPDATE KDCLI SET C_IMPU_ESP='S'"))
        && Executa(QStringLiteral("UPDATE KDPCL SET C_IMPU_ESP='S'")) && Executa(QStringLiteral("UPDATE KDINI SET I_AZUCAR=''"));
}

void tKDTransforma000C::Transforma(QObject*)
{
    resultat = true;
    // By the rules of NOT IN, a NULL V_NUM_CAP in KDTPV would make this delete nothing.
    Executa(QStringLiteral("DELETE FROM KDTPL WHERE V_NUM_CAP NOT IN  (SELECT V_NUM_CAP FROM KDTPV) "));
}

// ---------------------------------------------------------------------------- 00D, 00F

namespace {

tZ72DefTaula DefinicioDiccionari(int parNumTaula)
{
    tZ72DefTaules totes;
    DefineixTaulesEmpresa(totes, nullptr);
    tZ72DefTaula def = totes.at(size_t(parNumTaula));
    // The foreign keys are taken off the copy, so the table can be created without regard to the
    // tables it refers to.
    def.ForeignKeys.clear();
    return def;
}

// The tables as they are, copied aside with their rows.
struct Apartat {
    QString Nom;
    bool Existia = false;
    QList<dal::FieldInfo> Columnes;
    QStringList Camps;
    qint64 Files = 0;
    // The name of the copy: KDCVC is kept aside as KDCVC_ANT.
    QString Apart() const { return Nom + QStringLiteral("_ANT"); }
};

// Unlike the member of the same name, this one asks no hook and marks no step; it writes the error
// text only on failure.
bool Executa(dal::Connection& c, const QString& sql, QString& error)
{
    if (c.ExecSQL(sql))
        return true;
    error = sql + QStringLiteral(": ") + c.LastError().message;
    return false;
}

// Does nothing on other engines or when the generator is absent. A failed drop is ignored here and
// would show up later, if at all.
void EsborraGenerador(dal::Connection& c, const QString& nom)
{
    if (c.engine() != dal::Engine::Firebird)
        return;
    dal::Query q(c, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME=:pNOM"));
    q.SetParam(QStringLiteral("pNOM"), nom);
    const bool hi = q.Open() && q.Value(0).toInt() > 0;
    q.Close();
    QString ignorat;
    if (hi)
        Executa(c, QStringLiteral("DROP GENERATOR ") + nom, ignorat);
}

}  // namespace

// The dictionary's layout with the terminal length of the step and without V_PLT_ORD, if it is
// there. V_REGISTRO must be in the dictionary, as the result of Find is used directly.
tZ72DefTaula DefinicioKDCVCPas(int parLongitudTerminal)
{
    tZ72DefTaula def = DefinicioDiccionari(NumTaulaKDCVC);
    const int ordre = def.DefCamps.IndexOf(QStringLiteral("V_PLT_ORD"));
    if (ordre >= 0)
        def.DefCamps.Delete(ordre);
    def.DefCamps.Find(QStringLiteral("V_REGISTRO"))->Longitud = quint16(parLongitudTerminal);
    return def;
}

// L_TERMINAL takes its length from the same argument as V_REGISTRO in the terminals table, and the
// two have to stay equal for the log to hold a terminal's value.
tZ72DefTaula DefinicioKDCLGPas(int parLongitudTerminal)
{
    tZ72DefTaula def = DefinicioDiccionari(NumTaulaKDCLG);
    def.DefCamps.Find(QStringLiteral("L_TERMINAL"))->Longitud = quint16(parLongitudTerminal);
    return def;
}

// Rebuilds KDCVC and KDCLG with the given terminal length and keeps their rows. Until the copies
// are complete the original tables are not dropped; from then on the copies hold the rows, and a
// failure uses them to put the old tables back.
bool RefaTaulesTerminals(dal::Connection& parConnexio, int parLongitudTerminal, QString& parError)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal) {
        parError = QStringLiteral("sin contexto de datos");
        return false;
    }
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    // The order is relied on below: index 0 is KDCVC, the terminals, and index 1 is KDCLG, the
    // log.
    const tZ72DefTaula defs[2] = {DefinicioKDCVCPas(parLongitudTerminal), DefinicioKDCLGPas(parLongitudTerminal)};
    Apartat taules[2];
    QString ignorat;
    // Drops the copies of the tables noted as existing so far, ignoring errors, since a copy may
    // not have been created yet.
    const auto esborraAparts = [&] {
        for (const Apartat& a : taules)
            if (a.Existia)
                Executa(parConnexio, QStringLiteral("DROP TABLE ") + a.Apart(), ignorat);
    };
    // 0. Rows an earlier attempt left only in a copy aside go back into their table first (in the
    //    new layout), so that the copy replaced below never holds the only rows.
    for (const tZ72DefTaula& def : defs)
        if (RecuperaCopiaApart(parConnexio, context, def, false, parError) == tKDCopiaApart::Refusada)
            return false;
    // 1. The rows aside (a copy an earlier attempt left beside a whole table is replaced).
    for (int i = 0; i < 2; ++i) {
        Apartat& a = taules[i];
        a.Nom = defs[i].Nom;
        a.Existia = ColumnesTaula(parConnexio, a.Nom, a.Columnes);
        // A table that is absent has nothing to save, but it is still created in the third stage.
        if (!a.Existia)
            continue;
        for (const dal::FieldInfo& f : std::as_const(a.Columnes))
            a.Camps << f.name.toUpper();
        // The count is taken before copying and handed to both copies, there and back; a negative
        // one means the count failed.
        a.Files = ComptaFilesTaula(parConnexio, a.Nom, parError);
        Executa(parConnexio, QStringLiteral("DROP TABLE ") + a.Apart(), ignorat);
        if (a.Files < 0 || !CreaTaulaAmbColumnes(parConnexio, a.Apart(), a.Columnes, parError)
            || !CopiaFilesTaula(parConnexio, a.Nom, a.Apart(), a.Camps, a.Files, parError)) {
            // The original tables are still whole at this point, so removing the copies is enough
            // to leave things as they were.
            esborraAparts();
            return false;
        }
    }
    // 2. The log first (it points at the terminals), with its key generator.
    bool ok = true;
    // If the log cannot be dropped, the terminals table is not touched either.
    if (taules[1].Existia)
        ok = Executa(parConnexio, QStringLiteral("DROP TABLE KDCLG"), parError);
    if (ok)
        EsborraGenerador(parConnexio, QStringLiteral("KDCLG_L_ID_GEN"));
    if (ok && taules[0].Existia)
        ok = Executa(parConnexio, QStringLiteral("DROP TABLE KDCVC"), parError);
    // 3. The new layouts, structure only, and the rows back.
    for (int i = 0; ok && i < 2; ++i) {
        if (!context.CreaTaula(parConnexio, defs[i], te_edEstructura)) {
            parError = defs[i].Nom + QStringLiteral(": no se ha podido crear la tabla");
            ok = false;
            break;
        }
        const Apartat& a = taules[i];
        if (!a.Existia)
            continue;
        // Only columns found in both layouts are copied back. V_PLT_ORD, absent from the new
        // definition, is left behind, and a column new to the table is not filled by the copy.
        QStringList comuns;
        for (int c = 0; c < defs[i].DefCamps.Count(); ++c)
            if (const tZ72DefinicioCamp* camp = defs[i].DefCamps.Items(c); camp && a.Camps.contains(camp->NomCamp.toUpper()))
                comuns << camp->NomCamp;
        ok = CopiaFilesTaula(parConnexio, a.Apart(), a.Nom, comuns, a.Files, parError);
    }
    // Only the log is passed, being the table whose generator was dropped above, and its rows are
    // already back by now.
    ok = ok && AjustaGeneradorsTaula(parConnexio, defs[1], parError);
    // The copies go only once both tables and the generator are done; until here they are the
    // means of going back.
    if (ok) {
        esborraAparts();
        return true;
    }
    // The old tables back with their rows (without their keys); the copies stay when even that fails.
    Executa(parConnexio, QStringLiteral("DROP TABLE KDCLG"), ignorat);
    Executa(parConnexio, QStringLiteral("DROP TABLE KDCVC"), ignorat);
    EsborraGenerador(parConnexio, QStringLiteral("KDCLG_L_ID_GEN"));
    for (const Apartat& a : taules) {
        if (!a.Existia)
            continue;
        // A separate text, so that the reason for the original failure stays in parError.
        QString errorRestaurant;
        // Rebuilds the table from the column list read at the start. If that fails the copy is
        // kept and its name added to the error, for example KDCVC_ANT, so the rows can be found.
        if (CreaTaulaAmbColumnes(parConnexio, a.Nom, a.Columnes, errorRestaurant)
            && CopiaFilesTaula(parConnexio, a.Apart(), a.Nom, a.Camps, a.Files, errorRestaurant))
            Executa(parConnexio, QStringLiteral("DROP TABLE ") + a.Apart(), ignorat);
        else
            parError += QStringLiteral(" (las filas quedan en ") + a.Apart() + u')';
    }
    return false;
}

void tKDTransforma000D::Transforma(QObject*)
{
    resultat = true;
    // Called only for the exception it raises on an unsupported engine; the value is not needed.
    EsFirebird();
    QString error;
    // The hook is asked once for the whole rebuild, before anything is changed.
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), QStringLiteral("DROP TABLE KDCLG")))
        Falla(QStringLiteral("KDCLG: interrumpida"));
    else if (!RefaTaulesTerminals(Connexio, 12, error))
        Falla(error);
}

void tKDTransforma000F::Transforma(QObject*)
{
    resultat = true;
    EsFirebird();
    QString error;
    // The same rebuild as in 00D, with length 10 instead of 12. As it comes later in the list, 10
    // is the length left after a full run.
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), QStringLiteral("DROP TABLE KDCLG")))
        Falla(QStringLiteral("KDCLG: interrumpida"));
    else if (!RefaTaulesTerminals(Connexio, 10, error))
        Falla(error);
}

// ---------------------------------------------------------------------------- 00E

namespace {

// An invoice whose stored discount amount is to be corrected.
struct Correccio {
    QString Serie;
    int Numero = 0;
    Money Import;
};

}  // namespace

// Recalculates the discount of the sales or purchase invoices from their lines and corrects the
// stored amount where it differs. Reading and writing are kept apart: the corrections are
// collected during the walk and written afterwards. A repeated run compares again, so invoices
// already corrected are not written twice.
bool tKDTransforma000E::CorregeixDescomptes(bool parVenda)
{
    {
        dal::Query q(Connexio, QStringLiteral("SELECT I_EJERCIC FROM KDINI"));
        if (q.Open() && !q.Eof()) {
            const int any = q.Value(0).toInt();
            q.Close();
            // For a fiscal year before 2017 there is nothing to do, which counts as success. If
            // the year cannot be read, the correction goes ahead.
            if (any < 2017)
                return true;
        }
    }
    // The sort brings the lines of an invoice together, which the loop depends on. With the left
    // join, a line without an invoice header comes with the F_ columns null.
    const QString sql =
        parVenda ? QStringLiteral("SELECT L_NUM_CLI,L_CANAL,L_SERIE,L_NUM_DOC,L_CANTIDAD,L_P_UNIT, L_TIPO_IVA,L_DTO,L_DTO_GEN,"
                                  "L_DTO_PP,KDFAC.*,C_SER_FAC,C_CL_IVA,C_TARIFA FROM KDLIN LEFT JOIN KDCLI ON "
                                  "(C_NUMERO=L_NUM_CLI) LEFT JOIN KDFAC ON (F_CANAL='C') AND (F_SERIE=L_SERIE) AND "
                                  "(L_NUM_DOC=F_NUM_FAC) WHERE (L_CANAL='C3') ORDER BY L_NUM_CLI,L_CANAL, L_SERIE, "
                                  "L_NUM_DOC, L_LINEA")
                 : QStringLiteral("SELECT L_NUM_PRO,L_CANAL,L_SERIE,L_NUM_DOC,L_CANTIDAD,L_P_UNIT, L_TIPO_IVA,L_DTO,L_DTO_GEN,"
                                  "L_DTO_PP,KDFAC.*,P_CL_IVA FROM KDLIN LEFT JOIN KDPRO ON (P_NUMERO=L_NUM_PRO) LEFT JOIN "
                                  "KDFAC ON (F_CANAL='P') AND (F_SERIE=L_SERIE) AND (L_NUM_DOC=F_NUM_FAC) WHERE "
                                  "(L_CANAL='P3') ORDER BY L_NUM_PRO,L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA");
    qint64 total = 0;
    {
        // The count reuses the main query from its FROM up to its ORDER BY, so both cover the same
        // rows. It only feeds the progress: if it fails, the total stays 0 and no percentage is
        // reported.
        const qsizetype desde = sql.indexOf(QLatin1String("FROM"));
        const qsizetype fins = sql.indexOf(QLatin1String("ORDER BY"));
        dal::Query q(Connexio, QStringLiteral("SELECT COUNT(*) ") + sql.mid(desde, fins - desde));
        if (q.Open() && !q.Eof())
            total = q.Value(0).toLongLong();
        q.Close();
    }
    tZ72DadesDeThread* context = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const tEstatCompraVenda estat = parVenda ? eVenda : eCompra;

    QList<Correccio> correccions;
    {
        dal::Query q(Connexio, sql);
        if (!q.Open())
            return Falla(q.LastError().message);
        QStringList noms;
        for (int i = 0; i < q.FieldCount(); ++i)
            noms << q.FieldName(i).toUpper();
        QList<QVariantMap> linies;
        // Judges the invoice whose lines have been gathered and then empties the list. With no
        // lines it does nothing, which covers the call made on the first row.
        const auto tancaFactura = [&] {
            if (linies.isEmpty())
                return;
            const QVariantMap& primera = linies.first();
            // Lines without an invoice header have no stored amount to compare, so they are
            // dropped.
            if (!primera.value(QStringLiteral("F_NUM_FAC")).isNull()) {
                tZ72Opcions client;
                tZ72Opcions proveidor;
                if (parVenda) {
                    client.fPosaValorOpcio(QStringLiteral("C_NUMERO"), primera.value(QStringLiteral("L_NUM_CLI")));
                    for (const char* c : {"C_SER_FAC", "C_CL_IVA", "C_TARIFA"})
                        client.fPosaValorOpcio(QLatin1String(c), primera.value(QLatin1String(c)));
                } else {
                    proveidor.fPosaValorOpcio(QStringLiteral("P_CL_IVA"), primera.value(QStringLiteral("P_CL_IVA")));
                }
                // Purchases have no customer tariff and pass -1 instead.
                const int tarifa = parVenda ? primera.value(QStringLiteral("C_TARIFA")).toInt() : -1;
                const QString serie = primera.value(QStringLiteral("L_SERIE")).toString();
                // The tax kinds present in the lines are marked first, because the next call takes
                // them together with the invoice's own row.
                tKDIvasEnUs enUs{};
                for (const QVariantMap& l : std::as_const(linies))
                    enUs[size_t(NormalitzaTipusIva(l.value(QStringLiteral("L_TIPO_IVA")).toInt()))] = true;
                tAcumulats acumulats;
                acumulats.Inicialitza(true);
                tKDPercentatgesIVA ivas{};
                DonaBasesFacturaPerSerie(tKDFilaValors(primera), acumulats, ivas, enUs);
                const Money guardat = VariantAMoneda(primera.value(QStringLiteral("F_IMP_DTO")));
                for (const QVariantMap& l : std::as_const(linies)) {
                    const int tipus = NormalitzaTipusIva(l.value(QStringLiteral("L_TIPO_IVA")).toInt());
                    Money preu = VariantAMoneda(l.value(QStringLiteral("L_P_UNIT")));
                    if (parVenda && PreuAmbIvaSegonsNivell(tarifa, context))
                        preu = AfegeixIvaEmpresa(tipus, context, preu);
                    const Money quantitat = VariantAMoneda(l.value(QStringLiteral("L_CANTIDAD")));
                    const Money dto = VariantAMoneda(l.value(QStringLiteral("L_DTO")));
                    const Money dtoGen = VariantAMoneda(l.value(QStringLiteral("L_DTO_GEN")));
                    const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
                    acumulats.SumaParcial(estat, true, false, tKDEnumKDLIN_IVA(tipus), dtoGen,
                                          VariantAMoneda(l.value(QStringLiteral("L_DTO_PP"))), preu, quantitat, import,
                                          Money(), Money(), dto, ivas, client, proveidor, false, serie, tarifa, context,
                                          false);
                }
                acumulats.SumaAcumulats(ivas, estat, client, proveidor, false, serie == QLatin1String("_"), context);
                // The amount expected is the sum of two discounts: with 6.00 in DtoLins and 5.00
                // in TotDto it is 11.00, so a stored 10.00 is replaced by 11.00. The comparison is
                // exact, with no tolerance.
                const Money calculat = acumulats.DtoLins + acumulats.TotDto;
                if (guardat != calculat)
                    correccions << Correccio{serie, primera.value(QStringLiteral("L_NUM_DOC")).toInt(), calculat};
            }
            linies.clear();
        };
        qint64 llegides = 0;
        int percentatge = -1;
        QString clauActual;
        for (; !q.Eof(); q.Next()) {
            QVariantMap fila;
            // Should a column name come twice in the result, the first one's value is kept.
            for (int i = 0; i < noms.size(); ++i)
                if (!fila.contains(noms.at(i)))
                    fila.insert(noms.at(i), q.Value(i));
            const QString clau = fila.value(QStringLiteral("L_CANAL")).toString() + u'|'
                                 + fila.value(QStringLiteral("L_SERIE")).toString() + u'|'
                                 + fila.value(QStringLiteral("L_NUM_DOC")).toString();
            // The previous invoice is closed before the new line is added, or that line would
            // count in the wrong one.
            if (clau != clauActual)
                tancaFactura();
            clauActual = clau;
            linies << std::move(fila);
            ++llegides;
            if (total > 0 && OnProgres) {
                const int p = int(std::lround(100.0 * double(llegides) / double(total)));
                if (p != percentatge)
                    OnProgres(percentatge = p);
            }
        }
        // Checked before the last invoice is closed, because a read cut short may have left it
        // with only some of its lines.
        if (q.LastError().isError())
            return Falla(q.LastError().message);
        tancaFactura();
        // The query reads KDFAC, so it is closed before the updates to that table begin.
        q.Close();
    }
    // The corrections in batches, each in one transaction.
    const QString actualitza = QStringLiteral("UPDATE KDFAC SET F_IMP_DTO=:pF_IMP_DTO WHERE (F_CANAL='")
                               + (parVenda ? u'C' : u'P')
                               + QStringLiteral("') AND (F_SERIE=:pF_SERIE) AND (F_NUM_FAC=:pF_NUM_FAC)");
    // Asked once for the whole set of corrections, and not at all when there are none.
    if (OnAbansSentencia && !correccions.isEmpty() && !OnAbansSentencia(Codi(), actualitza))
        return Falla(actualitza + QStringLiteral(": interrumpida"));
    for (qsizetype inici = 0; inici < correccions.size(); inici += MidaLot) {
        dal::Transaction t(Connexio);
        dal::Query u(Connexio, actualitza, &t);
        for (qsizetype i = inici; i < std::min<qsizetype>(inici + MidaLot, correccions.size()); ++i) {
            const Correccio& c = correccions.at(i);
            u.SetParam(QStringLiteral("pF_IMP_DTO"), QVariant::fromValue(c.Import));
            u.SetParam(QStringLiteral("pF_SERIE"), c.Serie);
            u.SetParam(QStringLiteral("pF_NUM_FAC"), c.Numero);
            if (!u.Exec()) {
                // The message is taken before the rollback, which could replace it.
                const QString e = u.LastError().message;
                t.Rollback();
                // Batches committed earlier stay. The step is not marked as done, so the next run
                // recalculates and finds those invoices already right.
                return Falla(actualitza + QStringLiteral(": ") + e);
            }
            ++FacturesCorregides;
        }
        if (!t.Commit())
            return Falla(t.LastError().message);
        ++LotsExecutats;
    }
    return true;
}

void tKDTransforma000E::Transforma(QObject*)
{
    resultat = true;
    // Both counters are reset here and not in CorregeixDescomptes, which runs twice and adds to
    // them.
    LotsExecutats = 0;
    FacturesCorregides = 0;
    const bool fb = Connexio.engine() == dal::Engine::Firebird;
    // Purchases are corrected before sales, and a failure in any of the four ends the step before
    // the changes below.
    if (!Executa(QStringLiteral("UPDATE KDLIN SET L_ALMACEN_S=0 WHERE L_CANAL='OS' AND L_ALMACEN_S IS NULL"))
        || !Executa(QStringLiteral("UPDATE KDLIN SET L_ALMACEN_E=0 WHERE L_CANAL='OC' AND L_ALMACEN_E IS NULL"))
        || !CorregeixDescomptes(false) || !CorregeixDescomptes(true))
        return;
    const QString afegeix = fb ? QStringLiteral("ALTER TABLE KDBLQ ADD B_DATOS CHAR(16) COLLATE ES_ES_CI_AI")
                               : QStringLiteral("ALTER TABLE KDBLQ ADD B_DATOS VARCHAR(16) AFTER B_ID");
    // The remaining statements run only if the column is in place; they do no harm when repeated,
    // since the rows they change no longer match.
    AfegeixColumna(QStringLiteral("KDBLQ"), QStringLiteral("B_DATOS"), 16, QStringLiteral("B_ID"), afegeix,
                   QStringLiteral("VARCHAR(16)"))
        && Executa(QStringLiteral("UPDATE KDMCB SET M_LECTOR=' ' WHERE M_LECTOR='N' "))
        && Executa(QStringLiteral("DELETE FROM KDTPL WHERE V_NUM_CAP NOT IN (SELECT V_NUM_CAP FROM KDTPV)"));
}

// ---------------------------------------------------------------------------- drivers

bool ExecutaPasTransformacio(tKDTransforma& parPas, bool parPotMostrarMissatges)
{
    // Clearing the state lets the same step object be run again without carrying over an old
    // error.
    parPas.resultat = true;
    parPas.Error.clear();
    if (tKDTransforma::OnIniciPas)
        tKDTransforma::OnIniciPas(parPas.Codi());
    const auto executa = [&] {
        try {
            parPas.Transforma(nullptr);
        } catch (const std::exception& e) {
            // An exception replaces whatever the step had noted. The program's own type gives its
            // text through message(), and other exceptions through what(), read in the local
            // encoding.
            parPas.resultat = false;
            parPas.Error = parPas.Codi() + QStringLiteral(": ")
                           + (dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).message()
                                                                : QString::fromLocal8Bit(e.what()));
        }
    };
    // The hook must run the function before it returns: the function refers to local data here,
    // and the result is read right after.
    if (parPotMostrarMissatges && OnExecutaPas)
        OnExecutaPas(executa);
    else
        executa();
    return parPas.resultat;
}

// Runs the pending steps in the order given and stops at the first failure, passing its reason on
// through parError when the caller supplied one.
tZ72VerDades_ResultatTransformacio ExecutaPassosTransformacio(dal::Connection& parConnexio,
                                                             const QList<tKDTransforma*>& parPassos,
                                                             bool parPotMostrarMissatges, QString* parError)
{
    QString error;
    const auto falla = [&](const QString& motiu) {
        if (parError)
            *parError = motiu;
        return tZ72Transf_ErrorTransformacio;
    };
    tKDVersioDades versio;
    if (!LlegeixVersioDades(parConnexio, versio, error))
        return falla(error);
    for (tKDTransforma* pas : parPassos) {
        // Compares the minor part as text: with "00B" stored, the steps up to 00B are skipped and
        // 00C is the next to run. The list must be in ascending order, because a lower code placed
        // after a higher one would be passed over.
        if (!(versio.Menor < pas->Codi()))
            continue;
        if (!ExecutaPasTransformacio(*pas, parPotMostrarMissatges))
            return falla(pas->Error.isEmpty() ? pas->Codi() : pas->Error);
        versio.Menor = pas->Codi();
        // Written after each step and not at the end: if 00D fails, the database stays at 00C and
        // the next run starts again at 00D. If this write fails, the step runs again next time, so
        // steps have to bear repetition.
        if (!EscriuVersioDades(parConnexio, versio, error))
            return falla(error);
    }
    return tZ72Transf_OkTransformades;
}

tZ72VerDades_ResultatTransformacio KDTransformaDadesVer17(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError)
{
    // The earlier versions are brought up to date first, and any result other than success is
    // returned as it is, without trying the steps below.
    const tZ72VerDades_ResultatTransformacio r = ActualitzaVersioDadesKD(parConnexio, parPotMostrarMissatges, parError);
    if (r != tZ72Transf_OkTransformades)
        return r;
    // The steps live in this function and the list holds only their addresses, so they must stay
    // in scope until the driver returns.
    tKDTransforma0008 p8(parConnexio);
    tKDTransforma0009 p9(parConnexio);
    tKDTransforma000A pA(parConnexio);
    tKDTransforma000B pB(parConnexio);
    tKDTransforma000C pC(parConnexio);
    tKDTransforma000D pD(parConnexio);
    tKDTransforma000E pE(parConnexio);
    tKDTransforma000F pF(parConnexio);
    return ExecutaPassosTransformacio(parConnexio, {&p8, &p9, &pA, &pB, &pC, &pD, &pE, &pF}, parPotMostrarMissatges,
                                      parError);
}
