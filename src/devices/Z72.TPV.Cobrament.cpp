/*
 * Settles a sale split over up to two payment means, sending each part to a card gateway, the cash
 * machine or the cashier's hands, and reports whether the whole was collected. The device drivers
 * share its helpers for running an operation, showing messages, logging and converting amounts.
 * These go through replaceable hooks and have a plain fallback, so they also work with no window.
 * It also reads and writes the encrypted gateway settings of the signed-in user.
 */
#include "Z72.TPV.Cobrament.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Util.Secrets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>

namespace {

// Points to the progress object of the innermost running operation and owns nothing; null outside
// one.
tZ72ProgresDispositiu* gProgresActiu = nullptr;

// Restores the previous pointer instead of null because operations nest: a charge whose port is
// not read yet starts the machine inside its own operation. The destructor also restores it when
// the process leaves by an exception.
struct ProgresActiuGuard {
    tZ72ProgresDispositiu* fAnterior;
    explicit ProgresActiuGuard(tZ72ProgresDispositiu* p) : fAnterior(gProgresActiu) { gProgresActiu = p; }
    ~ProgresActiuGuard() { gProgresActiu = fAnterior; }
};

}  // namespace

// One set of hooks for the whole process. An empty hook selects the fallback of the helper that
// looks at it.
tZ72HooksCobrament& HooksCobrament()
{
    static tZ72HooksCobrament hooks;
    return hooks;
}

tZ72ProgresDispositiu* ProgresActiu() { return gProgresActiu; }

// Runs a device process, in the hook's window or directly, and returns false when it was
// cancelled. The wrapper holds parProces by reference, so a hook must finish running it before it
// returns.
bool ExecutaOperacioDispositiu(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                               const std::function<void(tZ72ProgresDispositiu&)>& parProces)
{
    auto proces = [&parProces](tZ72ProgresDispositiu& p) {
        ProgresActiuGuard guard(&p);
        parProces(p);
    };
    if (HooksCobrament().OperacioEnProces)
        return HooksCobrament().OperacioEnProces(parTitol, parTexte, parCancel, proces);
    // With no hook the process runs right here. Title and cancel button have no use then, but the
    // process itself can still cancel through its progress object.
    tZ72ProgresDispositiu p;
    p.PosaTexte(parTexte.typeId() == QMetaType::QString ? parTexte.toString() : TexteDispositiu(parTexte.toInt()));
    proces(p);
    return !p.Cancelat();
}

QString TexteDispositiu(int parId)
{
    if (parId == 0)
        return QString();
    const QString t = Idioma().LlegeixText(parId);
    // An unknown id shows as its number, so 6824 without a text reads "6824" and a message is
    // never blank.
    return t.isEmpty() ? QString::number(parId) : t;
}

// Shows a message and returns the button chosen. With no hook it logs the text and picks the
// cautious answer: OK when that button is offered or no yes/no pair is, otherwise No. A retry is
// thus never chosen unattended, and an unknown card result is not taken as paid.
int MissatgeDispositiu(const QString& parTexte, int parTipus, int parBotons, const QVariant& parTitol)
{
    const QString titol =
        parTitol.typeId() == QMetaType::QString ? parTitol.toString() : TexteDispositiu(parTitol.toInt());
    if (HooksCobrament().Missatge)
        return HooksCobrament().Missatge(parTexte, parTipus, parBotons, titol);
    RegistraDispositiu(titol + QStringLiteral(": ") + parTexte);
    return (parBotons & BotoDispositiuOK) || !(parBotons & (BotoDispositiuSi | BotoDispositiuNo)) ? RespostaOK
                                                                                                 : RespostaNo;
}

// Called from the waiting loops of the drivers. Other handlers can run during this call, so
// callers must not rely on outside state staying unchanged across it.
void ProcessaEsdevenimentsDispositiu()
{
    if (HooksCobrament().ProcessaEsdeveniments)
        HooksCobrament().ProcessaEsdeveniments();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString EmmascaraNumerosTarja(const QString& parText)
{
    // One digit plus 11 to 18 more, each with at most one space or dash before it: runs of 12 to
    // 19 digits. Shorter numbers, such as amounts, stay readable.
    static const QRegularExpression numero(QStringLiteral("\\d(?:[ -]?\\d){11,18}"));
    QString r = parText;
    QRegularExpressionMatchIterator it = numero.globalMatch(parText);
    QList<QRegularExpressionMatch> trobats;
    while (it.hasNext())
        trobats << it.next();
    // Replaces from the last match to the first, so the positions of the matches still to do stay
    // valid whatever the replacement's length.
    for (qsizetype i = trobats.size() - 1; i >= 0; --i)
        r.replace(trobats[i].capturedStart(), trobats[i].capturedLength(), EmmascaraTarja(trobats[i].captured()));
    return r;
}

void RegistraDispositiu(const QString& parLinia)
{
    // Masked before the paths split, so neither the hook nor the console output gets a full card
    // number.
    const QStringList linies{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                             + QStringLiteral(" ") + EmmascaraNumerosTarja(parLinia)};
    if (HooksDispositius().RegistraIncidencia)
        HooksDispositius().RegistraIncidencia(linies);
    else
        qInfo().noquote() << linies.first();
}

// Rounds half a cent away from zero, working on the absolute value so both signs behave alike:
// 12350 units give 124, 12349 give 123 and -12350 give -124.
qint64 CentimsArrodonits(Money parImport)
{
    const qint64 u = parImport.units();
    const qint64 a = u < 0 ? -u : u;
    const qint64 c = (a + 50) / 100;
    return u < 0 ? -c : c;
}

// Cuts towards zero: 12399 units give 123 cents and -12399 give -123.
qint64 CentimsTruncats(Money parImport) { return parImport.units() / 100; }

// Cents as text, keeping fractions of a cent but no trailing zeros: 12300 units give "123", 12350
// give "123.5" and -50 give "-0.5".
QString CentimsText(Money parImport)
{
    const qint64 u = parImport.units();
    const qint64 a = u < 0 ? -u : u;
    QString t = QString::number(a / 100);
    if (const qint64 resta = a % 100) {
        // Padded to two digits, or 5 units would read ".5" instead of ".05".
        QString dec = QStringLiteral("%1").arg(resta, 2, 10, QLatin1Char('0'));
        while (dec.endsWith(u'0'))
            dec.chop(1);
        t += u'.' + dec;
    }
    return u < 0 ? u'-' + t : t;
}

QString EmmascaraTarja(const QString& parNumero)
{
    QString t = parNumero;
    int digits = 0;
    for (QChar c : t)
        if (c.isDigit())
            ++digits;
    // Separators are kept and not counted. With 16 digits the first 12 become "*", so "1234 5678
    // 9012 3456" ends as "**** **** **** 3456"; a text of four digits or fewer is left unchanged.
    int vist = 0;
    for (QChar& c : t)
        if (c.isDigit() && ++vist <= digits - 4)
            c = u'*';
    return t;
}

QString ValorUsuariDispositiu(const QString& parColumna)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return QString();
    const QVariant v = GLOB().ThreadPrincipal->ValorUSU(parColumna);
    return v.isValid() && !EsVariantNull(v) ? v.toString() : QString();
}

// Returns the decrypted setting, or an empty text when nothing is stored. Text and associated data
// belong together: the user code and column given here must match those used when it was
// encrypted.
QString LlegeixConfiguracioSecreta(const QString& parColumna)
{
    const QString desat = ValorUsuariDispositiu(parColumna).trimmed();
    if (desat.isEmpty())
        return QString();
    const QString usuari = GLOB().LUsuari();
    bool antic = false;
    const QString text = DesxifraSecret(desat, DadesAssociadesSecretUsuari(usuari, parColumna), &antic);
    // A value that DesxifraSecret reports through antic is stored again by the current routine.
    // The text is returned even if that write fails.
    if (antic && !text.isEmpty())
        GravaConfiguracioSecreta(parColumna, text);
    return text;
}

bool GravaConfiguracioSecreta(const QString& parColumna, const QString& parText)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    // The column name is joined into the SQL text, where a parameter cannot stand, so only these
    // two names are let through.
    static const QStringList columnes{QStringLiteral("U_LTC_CFG"), QStringLiteral("U_LTF_CFG")};
    const QString columna = parColumna.toUpper();
    if (!columnes.contains(columna))
        return false;
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    const QString usuari = GLOB().LUsuari();
    const QString xifrat =
        parText.isEmpty() ? QString() : XifraSecret(parText, DadesAssociadesSecretUsuari(usuari, columna));
    // A failed encryption gives an empty result, which would wipe the stored value; only an empty
    // parText may clear the column.
    if (!parText.isEmpty() && xifrat.isEmpty())
        return false;
    dal::Connection& comu = context.ConnexioComu();
    dal::Query q(comu, QStringLiteral("UPDATE USUARIOS SET ") + columna + QStringLiteral("=:V WHERE U_CODIGO=:U"));
    q.SetParam(QStringLiteral("V"), xifrat);
    q.SetParam(QStringLiteral("U"), usuari);
    if (!q.Exec()) {
        comu.Rollback();
        return false;
    }
    if (!comu.Commit())
        return false;
    // ValorUsuariDispositiu reads the loaded user row, not the table, so the row is reloaded after
    // the commit for the new value to be seen.
    context.fOmpleValorsTaulaUSU(usuari);
    return true;
}

tZ72CaixoEfectiuResultatCobrament CobraAmbCaixoEfectiu(Money parImport)
{
    tZ72CaixoEfectiu* caixo = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString());
    if (!caixo)
        return tZ72cerc_NoConfigurat;
    return caixo->Cobra(parImport);
}

tZ72TarjaCreditResultatCobrament CobraAmbPasarelaTarja(bool parFidelitzacio, const QString& parReferencia,
                                                        QString& parAutoritzacio, Money parImport, Money parTotal)
{
    // Cleared first, so no earlier authorisation is left in place when no gateway is configured.
    parAutoritzacio.clear();
    tZ72TarjaCredit* pasarela = parFidelitzacio ? tZ72TarjaFidelitzacio::RetornaClassePasarelaAUsar()
                                                : tZ72TarjaCredit::RetornaClassePasarelaAUsar();
    if (!pasarela)
        return tZ72tcrc_NoConfigurat;
    return pasarela->CobraAmbOpEnpro(parImport, parTotal, parReferencia, parAutoritzacio);
}

namespace {

struct MitjaCobrament {
    bool Efectiu = false;
    QString Lector;
};

// The payment method's row; false when there is none.
bool LlegeixMitja(const QString& parCodi, MitjaCobrament& parMitja)
{
    // Needs the global object and its main thread data to exist; neither is checked here.
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    const int index = context.QuinaTaulaEs(QStringLiteral("KDMCB"));
    // The column is optional, and a SELECT naming a column the table lacks would fail, so the
    // table definition is asked first.
    const bool ambObservacio =
        index >= 0 && context.Taules[size_t(index)].DefCamps.IndexOf(QStringLiteral("OBSERVACIO")) >= 0;
    dal::Connection& empresa = context.ConnexioEmpresa();
    bool trobat = false;
    {
        dal::Query q(empresa, QStringLiteral("SELECT ")
                                  + (ambObservacio ? QStringLiteral("M_LECTOR, OBSERVACIO") : QStringLiteral("M_LECTOR"))
                                  + QStringLiteral(" FROM KDMCB WHERE M_CODIGO=:pM_CODIGO"));
        q.SetParam(QStringLiteral("pM_CODIGO"), parCodi);
        if (q.Open() && !q.Eof()) {
            trobat = true;
            parMitja.Lector = q.IsNull(0) ? QString() : q.Value(0).toString().trimmed().toUpper();
            // A means of the cash kind ("E") goes through the drawer, as cash with no means does.
            parMitja.Efectiu = parMitja.Lector == QLatin1String("E");
            if (ambObservacio && !q.IsNull(1)) {
                static const QRegularExpression salts(QStringLiteral("\r\n|\r|\n"));
                for (const QString& linia : q.Value(1).toString().split(salts)) {
                    // Looks for a line such as "Cajon_Efectivo : s"; case and outer spaces do not
                    // matter. It can only switch the drawer on: another value does not undo an
                    // earlier match or the "E" kind.
                    const qsizetype dos = linia.indexOf(u':');
                    if (dos < 0)
                        continue;
                    if (linia.left(dos).trimmed().compare(QLatin1String("CAJON_EFECTIVO"), Qt::CaseInsensitive) == 0
                        && linia.mid(dos + 1).trimmed().toUpper() == QLatin1String("S"))
                        parMitja.Efectiu = true;
                }
            }
        }
    }
    // Runs after the inner block, when the query object has already been destroyed.
    empresa.Commit();
    return trobat;
}

// A card result counts as collected when authorised; an unknown result is the cashier's to settle.
bool ResultatTarjaCobrat(tZ72TarjaCreditResultatCobrament parResultat, Money parImport)
{
    if (parResultat == tZ72tcrc_Autoritzada)
        return true;
    if (parResultat != tZ72tcrc_ResultatIndefinit)
        return false;
    // The amount is shown so the cashier can compare it with the terminal's slip before answering.
    const QString texte = TexteDispositiu(kTextResultatDesconegut)
                              .replace(QLatin1String("%s"), QString::number(parImport.toDouble(), 'f', 2));
    return MissatgeDispositiu(texte, tmdPregunta, BotoDispositiuSi | BotoDispositiuNo,
                              QVariant(kTitolResultatDesconegut))
           == RespostaSi;
}

}  // namespace

// Charges both parts, cards before cash, and stops at the first failure. The flags go in and out:
// a part collected earlier is skipped and keeps its authorisation, so calling again after a
// failure does not charge it twice. With 30 by card and 20 in cash, a declined card means the cash
// machine is never asked.
bool CobraSegonsMitjaCobrament(const QString& parCodi1, bool& parCobrat1, const QString& parReferencia1,
                               Money parImport1, QString& parAutoritzacio1, Money parImport2,
                               const QString& parCodi2, bool& parCobrat2, const QString& parReferencia2,
                               QString& parAutoritzacio2)
{
    if (!parCobrat1)
        parAutoritzacio1.clear();
    if (!parCobrat2)
        parAutoritzacio2.clear();
    MitjaCobrament mitja[2];
    const QString codis[2] = {parCodi1.trimmed(), parCodi2.trimmed()};
    // Both means are resolved before anything is charged, so an unknown code in the second part
    // cannot leave the first one paid. No code means cash.
    for (int i = 0; i < 2; ++i) {
        if (codis[i].isEmpty())
            mitja[i].Efectiu = true;
        else if (!LlegeixMitja(codis[i], mitja[i]))
            return false;
    }
    const Money imports[2] = {parImport1, parImport2};
    bool* cobrats[2] = {&parCobrat1, &parCobrat2};
    QString* autoritzacions[2] = {&parAutoritzacio1, &parAutoritzacio2};
    const QString* referencies[2] = {&parReferencia1, &parReferencia2};
    const Money total = parImport1 + parImport2;
    const bool hiHaTarja = !ValorUsuariDispositiu(QStringLiteral("U_LTC_COD")).trimmed().isEmpty();
    const bool hiHaFidelitzacio = !ValorUsuariDispositiu(QStringLiteral("U_LTF_COD")).trimmed().isEmpty();

    bool totBe = true;
    for (int i = 0; i < 2 && totBe; ++i) {
        if (*cobrats[i])
            continue;
        // A zero part is skipped unless its reader is "F", whose gateway is called even with no
        // amount.
        if (imports[i].isZero() && mitja[i].Lector != QLatin1String("F"))
            continue;
        // Cash wins over the reader: a means with reader "S" and the drawer switched on in its
        // notes waits for the second loop.
        if (mitja[i].Efectiu)
            continue;
        // Needs the user to have a gateway code too; without one the part drops to the last branch
        // and counts as taken by hand.
        if (mitja[i].Lector == QLatin1String("S") && hiHaTarja) {
            const auto r = CobraAmbPasarelaTarja(false, *referencies[i], *autoritzacions[i], imports[i], total);
            *cobrats[i] = ResultatTarjaCobrat(r, imports[i]);
            totBe = *cobrats[i];
        } else if (mitja[i].Lector == QLatin1String("F") && hiHaFidelitzacio) {
            const auto r = CobraAmbPasarelaTarja(true, *referencies[i], *autoritzacions[i], imports[i], total);
            *cobrats[i] = ResultatTarjaCobrat(r, imports[i]);
            totBe = *cobrats[i];
        } else {
            *cobrats[i] = true;  // taken by hand
        }
    }
    // Cash after the cards: only a charge the machine completed, or no machine at all (taken
    // by hand), counts as collected.
    for (int i = 0; i < 2 && totBe; ++i) {
        if (*cobrats[i] || imports[i].isZero() || !mitja[i].Efectiu)
            continue;
        // Not OK, cancelled and retry all leave the flag false; repeating the charge is up to the
        // caller.
        const auto r = CobraAmbCaixoEfectiu(imports[i]);
        *cobrats[i] = r == tZ72cerc_Ok || r == tZ72cerc_NoConfigurat;
        totBe = *cobrats[i];
    }
    // A part with a zero amount counts as settled whatever its flag says.
    return (parImport1.isZero() || parCobrat1) && (parImport2.isZero() || parCobrat2);
}
