#include "Z72.Operacions.MantenimentUsuaris_B.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Operacions.UsuarisValors.h"
#include "Z72.Util.Secrets.h"

#include <QRegularExpression>

namespace {

const QString kCampClau = QStringLiteral("U_CLAVE");
const QString kCampSuper = QStringLiteral("U_SUPER");
const QString kCampCodi = QStringLiteral("U_CODIGO");

// Language texts of the refusals.
constexpr int kTextNoCanviCodiSupervisor = 1518;
constexpr int kTextNoXifrat = 1519;

QString TextIdioma(int parNum, const QString& parDefecte)
{
    const QString text = Idioma().LlegeixText(parNum);
    return text.isEmpty() ? parDefecte : text;
}

bool EsClauEntrada(const tZ72Edit* parEdit)
{
    return parEdit->CampTaula.trimmed().compare(kCampClau, Qt::CaseInsensitive) == 0;
}

bool EsEditorSuper(const QObject* parEditor)
{
    auto* e = qobject_cast<const tZ72Edit*>(parEditor);
    return e && e->CampTaula.trimmed().compare(kCampSuper, Qt::CaseInsensitive) == 0;
}

// Users are the installation's: their login password and supervisor mark are set by the real
// supervisor only. A company's "Supervisor" group sees them read-only, but may change its own
// password. parCodi is the user of the row (empty for a new one).
bool NomesLecturaClau(const QString& parCodi)
{
    return !GLOB().EsSupervisorReal() && (parCodi.trimmed().isEmpty() || !EsUsuariActiu(parCodi));
}
bool NomesLecturaSuper()
{
    return !GLOB().EsSupervisorReal();
}

// The user of the dataset's current row; empty for a row being inserted.
QString CodiFila(const tZ72Taula& parTaula)
{
    if (parTaula.State() == dsInsert || parTaula.FieldIndex(kCampCodi) < 0)
        return QString();
    return parTaula.FieldByName(kCampCodi).toString().trimmed();
}

bool TeCamp(const tZ72Taula& parTaula, const QString& parCamp)
{
    return !parCamp.trimmed().isEmpty() && parTaula.FieldIndex(parCamp.trimmed()) >= 0;
}

tZ72LlistaObjectes SenseEditorsClau(const tZ72LlistaObjectes& parLlista)
{
    tZ72LlistaObjectes llista;
    for (QObject* o : parLlista)
        if (!EsEditorClauUsuari(o))
            llista.append(o);
    return llista;
}

// The editors whose values the dataset takes: the password editors are written apart, the
// supervisor mark only by the real supervisor.
tZ72LlistaObjectes EditorsQueEsDesen(const tZ72LlistaObjectes& parLlista)
{
    tZ72LlistaObjectes llista;
    for (QObject* o : parLlista)
        if (!EsEditorClauUsuari(o) && !(EsEditorSuper(o) && NomesLecturaSuper()))
            llista.append(o);
    return llista;
}

// The code the row is saved under: the code editor's text, else the row's own.
QString CodiDesat(const tZ72LlistaObjectes& parLlista, const tZ72Taula* parTaula)
{
    if (auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlista)))
        return codi->TextSenseFormat().trimmed();
    return parTaula ? CodiFila(*parTaula) : QString();
}

// The value a password editor stores: the hash of a typed login password (none: unchanged),
// marked initial unless it is the logged-in user's own (the user changes it at the next login),
// the mail password encrypted and bound to its user and column (empty: NULL). A mail password
// is written again when the user's code changes, since it is bound to the code. False when
// nothing is to be written.
bool ValorEditorClau(tZ72Edit* parEdit, bool parIgnoraVOriginal, const QString& parCodi, bool parCodiCanviat,
                     QVariant& parValor)
{
    const QString text = parEdit->TextSenseFormat();
    if (EsClauEntrada(parEdit)) {
        if (text.isEmpty())
            return false;
        if (!ClauNovaPermesa(text))
            throw tZ72ErrorValorEditor(TextLongitudMinimaClau(), parEdit->CampTaula);
        parValor = EsUsuariActiu(parCodi) ? HashClauUsuari(text) : HashClauInicialUsuari(text);
        return true;
    }
    if (!parIgnoraVOriginal && !parCodiCanviat && text == parEdit->vOriginal)
        return false;
    if (text.isEmpty()) {
        parValor = QVariant();
        return true;
    }
    const QString xifrat = XifraSecret(text, DadesAssociadesSecretUsuari(parCodi, parEdit->CampTaula));
    // Never store a secret in the clear: without the key the save is refused.
    if (xifrat.isEmpty())
        throw tZ72ErrorValorEditor(TextIdioma(kTextNoXifrat, QStringLiteral("No se ha podido cifrar la contraseña; "
                                                                            "no se ha grabado.")),
                                   parEdit->CampTaula);
    parValor = xifrat;
    return true;
}

// A mail password read in an older form is written again at once, bound to its user and
// column; the row keeps its value if another session changed it meanwhile.
bool ReescriuSecretAntic(dal::Connection& parConnexio, const QString& parCodi, const QString& parColumna,
                         const QVariant& parDesat, const QString& parText)
{
    static const QRegularExpression nomPla(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*\\z"));
    const QString columna = parColumna.trimmed().toUpper();
    if (parCodi.isEmpty() || parText.isEmpty() || !nomPla.match(columna).hasMatch())
        return false;
    const QString xifrat = XifraSecret(parText, DadesAssociadesSecretUsuari(parCodi, columna));
    if (xifrat.isEmpty())
        return false;
    // Never waits: the row may be held (the user's own, being edited elsewhere); it is then
    // written bound at its next reading or saving.
    dal::TransactionOptions opcions;
    opcions.wait = false;
    dal::Transaction t(parConnexio, opcions);
    dal::Query q(parConnexio,
                 QStringLiteral("UPDATE USUARIOS SET ") + columna + QStringLiteral("=:NOU WHERE U_CODIGO=:CODI AND ")
                     + columna + QStringLiteral("=:ANTIC"),
                 &t);
    q.SetParam(QStringLiteral("NOU"), xifrat);
    q.SetParam(QStringLiteral("CODI"), parCodi);
    q.SetParam(QStringLiteral("ANTIC"), parDesat);
    if (!t.Start() || !q.Exec() || !t.Commit()) {
        qWarning("Users: a mail password of an older form was not written again yet: %s",
                 qPrintable(q.LastError().message));
        t.Rollback();
        return false;
    }
    return true;
}

// The USUARIOS dataset of a window restricted to one user: every read keeps to that row.
class tZ72TaulaUsuari : public tZ72Taula {
public:
    tZ72TaulaUsuari(dal::Connection& parConnexio, const tZ72DefTaula* parDefTaula, const QString& parCodi)
        : tZ72Taula(parConnexio, parDefTaula), fCodi(parCodi) {}

protected:
    QString DonaCustomWhere() const override
    {
        const QString propia = QStringLiteral("UPPER(U_CODIGO) = ") + dal::QuoteString(fCodi.toUpper());
        const QString resta = tZ72Taula::DonaCustomWhere().trimmed();
        return resta.isEmpty() ? propia : QStringLiteral("(") + resta + QStringLiteral(") AND ") + propia;
    }

private:
    QString fCodi;
};

}  // namespace

bool EsEditorClauUsuari(const QObject* parEditor)
{
    auto* e = qobject_cast<const tZ72Edit*>(parEditor);
    return e && !e->CampTaula.trimmed().isEmpty() && e->echoMode() != QLineEdit::Normal;
}

// --- tZ72UsuarisMFF_B ---

tZ72UsuarisMFF_B::tZ72UsuarisMFF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("USUARIOS");
}

void tZ72UsuarisMFF_B::ObraTaules()
{
    TZ72MANTRF_B::ObraTaules();
    if (fNomesUsuari.isEmpty() || !Taula)
        return;
    auto propia = std::make_unique<tZ72TaulaUsuari>(Taula->Connexio(), DefTaula(), fNomesUsuari);
    propia->TableName = Taula->TableName;
    propia->ModeRelecturaRegAReg(true);
    propia->Q8CustomWhere = Taula->Q8CustomWhere;
    Taula->Close();
    Taula = std::move(propia);
    Taula->Open();
}

void tZ72UsuarisMFF_B::CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    TZ72MANTRF_B::CarregaEditorsDeCampsTaula(SenseEditorsClau(parLlistaObj), parTaula);
    tZ72Taula& taula = parTaula ? *parTaula : *Taula;
    bool reescrit = false;
    for (QObject* o : parLlistaObj) {
        if (EsEditorSuper(o))
            static_cast<tZ72Edit*>(o)->setReadOnly(NomesLecturaSuper());
        if (!EsEditorClauUsuari(o))
            continue;
        if (EsClauEntrada(static_cast<tZ72Edit*>(o)))
            static_cast<tZ72Edit*>(o)->setReadOnly(NomesLecturaClau(CodiFila(taula)));
        auto* e = static_cast<tZ72Edit*>(o);
        if (!TeCamp(taula, e->CampTaula))
            continue;
        QString text;
        if (!EsClauEntrada(e)) {
            const QVariant v = taula.FieldByName(e->CampTaula.trimmed());
            const QString codi = CodiFila(taula);
            bool antic = false;
            text = v.isNull() ? QString()
                              : DesxifraSecret(v.toString().trimmed(), DadesAssociadesSecretUsuari(codi, e->CampTaula),
                                               &antic);
            if (antic && ReescriuSecretAntic(taula.Connexio(), codi, e->CampTaula, v, text))
                reescrit = true;
        }
        e->setText(text);
        e->vOriginal = text;
    }
    // The row as now stored, so that saving it is not taken for another user's change.
    if (reescrit && taula.State() == dsBrowse) {
        taula.Refresh();
        if (!parTaula)
            PrenRegistreMostrat();
    }
}

void tZ72UsuarisMFF_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj,
                                                             tZ72Taula* parTaula)
{
    tZ72Taula& taula = parTaula ? *parTaula : *Taula;
    // The row's code before the editors' values reach it: mail passwords are bound to it.
    const QString codiFila = CodiFila(taula);
    TZ72MANTRF_B::fActualitzaDeValorsEditorsACampsTaula(EditorsQueEsDesen(parLlistaObj), parTaula);
    const bool clauNomesLectura = NomesLecturaClau(codiFila);
    const QString codi = CodiDesat(parLlistaObj, &taula);
    const bool codiCanviat = !codiFila.isEmpty() && codiFila != codi;
    for (QObject* o : parLlistaObj) {
        if (!EsEditorClauUsuari(o))
            continue;
        auto* e = static_cast<tZ72Edit*>(o);
        QVariant valor;
        if (!TeCamp(taula, e->CampTaula) || (clauNomesLectura && EsClauEntrada(e)))
            continue;
        if (ValorEditorClau(e, fIgnoraVOriginal, codi, codiCanviat, valor))
            taula.SetFieldByName(e->CampTaula.trimmed(), valor);
        else if (taula.State() == dsInsert && EsClauEntrada(e))
            taula.SetFieldByName(e->CampTaula.trimmed(),
                                 fClauInicial.isEmpty() ? QVariant() : QVariant(HashClauInicialUsuari(fClauInicial)));
    }
    // A new row never takes a supervisor mark or a password from anywhere but this window
    // (predefined values and copies included): the password above, the mark here.
    if (taula.State() == dsInsert && TeCamp(taula, kCampSuper))
        taula.SetFieldByName(kCampSuper, QVariant());
}

void tZ72UsuarisMFF_B::fActualitzaDeValorsEditorsACampsTaula3(const tZ72LlistaObjectes& parLlistaObj,
                                                              dal::Query& parQuery, int parNumTaula)
{
    TZ72MANTRF_B::fActualitzaDeValorsEditorsACampsTaula3(EditorsQueEsDesen(parLlistaObj), parQuery, parNumTaula);
    const QStringList parametres = parQuery.ParamNames();
    const bool clauNomesLectura = NomesLecturaClau(Taula ? CodiFila(*Taula) : QString());
    const QString codi = CodiDesat(parLlistaObj, Taula.get());
    const QString codiFila = Taula ? CodiFila(*Taula) : QString();
    const bool codiCanviat = !codiFila.isEmpty() && codiFila != codi;
    for (QObject* o : parLlistaObj) {
        if (!EsEditorClauUsuari(o))
            continue;
        auto* e = static_cast<tZ72Edit*>(o);
        if (clauNomesLectura && EsClauEntrada(e))
            continue;
        QVariant valor;
        if (parametres.contains(e->CampTaula.trimmed().toUpper()) && ValorEditorClau(e, fIgnoraVOriginal, codi, codiCanviat, valor))
            parQuery.SetParam(e->CampTaula.trimmed(), valor);
    }
}

bool tZ72UsuarisMFF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError,
                             QString& parCampError)
{
    if (!TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError))
        return false;
    // The login password is never shown back, not even right after it was typed.
    for (QObject* o : parLlistaObj)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && EsEditorClauUsuari(e) && EsClauEntrada(e)) {
            e->clear();
            e->vOriginal.clear();
        }
    if (auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj)))
        RefrescaUsuariActiuSiCal(codi->TextSenseFormat());
    return true;
}

QVariantMap tZ72UsuarisMFF_B::ValorsRegistreActual() const
{
    QVariantMap valors;
    if (!Taula || !Taula->Active() || Taula->RecordCount() == 0)
        return valors;
    for (int i = 0; i < Taula->FieldCount(); ++i)
        valors.insert(Taula->FieldName(i), Taula->FieldByName(Taula->FieldName(i)));
    return valors;
}

bool tZ72UsuarisMFF_B::RegistreEsSupervisor() const
{
    if (!Taula || !Taula->Active() || Taula->RecordCount() == 0 || Taula->FieldIndex(kCampSuper) < 0)
        return false;
    const QVariant v = Taula->FieldByName(kCampSuper);
    return !v.isNull() && v.toString().trimmed() == QLatin1String("S");
}

void tZ72UsuarisMFF_B::RefrescaUsuariActiuSiCal(const QString& parCodi)
{
    if (!EsUsuariActiu(parCodi))
        return;
    GLOB().ThreadPrincipal->fOmpleValorsTaulaUSU(GLOB().LUsuari());
}

// --- tZ72NUSMFF_B ---

bool tZ72NUSMFF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                        tZ72BDError& parTipusError)
{
    // No user is stored without a password: the initial one is typed in the password editor or
    // asked now, before the row is written, and only the installation's supervisor gives it.
    fClauInicial.clear();
    tZ72Edit* editorClau = nullptr;
    for (QObject* o : parLlistaObj)
        if (auto* e = qobject_cast<tZ72Edit*>(o); e && EsEditorClauUsuari(e) && EsClauEntrada(e))
            editorClau = e;
    const bool supervisor = GLOB().EsSupervisorReal();
    if (supervisor && (!editorClau || editorClau->TextSenseFormat().isEmpty()) && DemanaClauInicial)
        fClauInicial = DemanaClauInicial(CodiDesat(parLlistaObj, nullptr));
    if (!supervisor || (fClauInicial.isEmpty() && (!editorClau || editorClau->TextSenseFormat().isEmpty()))) {
        parTipusError = bdErr_Otro;
        parCampError = kCampClau;
        MissatgeError = supervisor ? QStringLiteral("Un usuario nuevo necesita una contraseña inicial; no se ha creado.")
                                   : QStringLiteral("Un usuario nuevo necesita una contraseña inicial, que solo puede "
                                                    "darle el supervisor de la instalación; no se ha creado.");
        fClauInicial.clear();
        return false;
    }
    struct OblidaClau {
        QString& Clau;
        ~OblidaClau() { Clau.clear(); }
    } oblida{fClauInicial};
    const QVariantList abans = Taula->State() == dsBrowse ? ClauActual() : QVariantList();
    auto tornaAlRegistre = [&] {
        if (Taula->State() != dsBrowse)
            Taula->Cancel();
        if (!abans.isEmpty())
            VesAClau(abans);
    };
    bool creat = false;
    try {
        if (Taula->State() != dsInsert) {
            Taula->Append();
            if (const tZ72DefTaula* def = DefTaula())
                PosaValorsPerDefecteCamps(*Taula, *def);
        }
        PosaValorsInicialsUsuari(*Taula, gvuUsuariNou);
        creat = TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    } catch (...) {
        tornaAlRegistre();
        throw;
    }
    if (!creat) {
        tornaAlRegistre();
        return false;
    }
    // A code used before may have left a main-window placement behind.
    if (auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj)))
        EsborraConfiguracio(2, QStringLiteral("Z72MAINFORM"), codi->TextSenseFormat().trimmed(), &Context());
    return true;
}

bool tZ72NUSMFF_B::Esborra()
{
    if (RegistreEsSupervisor())
        return false;
    return TZ72MANTRF_B::Esborra();
}

bool tZ72NUSMFF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    if (Taula && Taula->State() == dsBrowse && RegistreEsSupervisor()) {
        auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
        const QString actual = Taula->FieldByName(kCampCodi).toString().trimmed();
        if (codi && codi->TextSenseFormat().trimmed().compare(actual, Qt::CaseInsensitive) != 0) {
            parTipusError = bdErr_Otro;
            parCampError = kCampCodi;
            MissatgeError = TextIdioma(kTextNoCanviCodiSupervisor,
                                       QStringLiteral("No se puede cambiar el código de un usuario supervisor."));
            return false;
        }
    }
    return tZ72UsuarisMFF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

void tZ72NUSMFF_B::CopiaValorsReferencia(const QVariantMap& parValors)
{
    if (!Taula || Taula->RecordCount() == 0)
        return;
    const QStringList& personals = CampsUsuariNoCopiatsPerReferencia();
    Taula->Edit();
    try {
        for (auto it = parValors.constBegin(); it != parValors.constEnd(); ++it) {
            if (personals.contains(it.key(), Qt::CaseInsensitive) || Taula->FieldIndex(it.key()) < 0)
                continue;
            Taula->SetFieldByName(it.key(), it.value().isNull() ? QVariant() : it.value());
        }
        // What is personal starts empty, whatever the editors showed of the reference user; the
        // password is the new user's own initial one, given when the row was made.
        for (const QString& camp : personals)
            if (camp != kCampCodi && camp != QLatin1String("U_NOMBRE") && camp != kCampClau
                && Taula->FieldIndex(camp) >= 0)
                Taula->SetFieldByName(camp, QVariant());
        Taula->Post();
    } catch (...) {
        if (Taula->State() != dsBrowse)
            Taula->Cancel();
        throw;
    }
}

// --- tZ72CUSMFF_B ---

bool tZ72CUSMFF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    if (!tZ72UsuarisMFF_B::Moure(parMoviment, parLlistaObj))
        return false;
    for (QObject* o : parLlistaObj) {
        auto* c = qobject_cast<tZ72ComboBox*>(o);
        if (!c || c->currentIndex() >= 0 || c->count() == 0)
            continue;
        const bool segon = c->CampTaula.trimmed().compare(QLatin1String("U_FMTELA2"), Qt::CaseInsensitive) == 0;
        c->setCurrentIndex(segon && c->count() > 1 ? 1 : 0);
        // The entry stands for the empty value read: showing it is no change to save.
        c->vOriginal = c->currentIndex();
    }
    return true;
}

void tZ72CUSMFF_B::PosaValorsInicialsaRegistreActual(int parGrup)
{
    if (!Taula || Taula->RecordCount() == 0)
        return;
    Taula->Edit();
    try {
        PosaValorsInicialsUsuari(*Taula, parGrup);
        Taula->Post();
    } catch (...) {
        if (Taula->State() != dsBrowse)
            Taula->Cancel();
        throw;
    }
}
