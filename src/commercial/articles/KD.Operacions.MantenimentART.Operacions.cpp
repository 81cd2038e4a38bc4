/*
 * Works out what the operations page displays for stored lines and turns typed grid filters into
 * SQL. The price path runs from CalculaPreuNetOperacio to ImportOperacio, both using one 128-bit
 * rounding helper, so money stays in whole ten-thousandths throughout. Channel codes drive the
 * document text, kind and caption through plain string tests whose order matters. The filter path
 * looks the table up in the thread's dictionary, has the expression grammar read the condition,
 * and returns SQL with its literals as parameters; ComprovaFiltreReixa then prepares that SQL
 * without fetching rows.
 */
#include "KD.Operacions.MantenimentART.Operacions.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

QString LletraMovimentOperacio(const QString& parCanal, tZ72DadesDeThread* parThread)
{
    QString lletra;
    DonaTipusMovimentCanal(parCanal, parThread, true, lletra);
    return lletra;
}

// The first matching test wins, and the "P2" and "P3" channels are settled before the letter is
// looked at. A "C4" line with letter "F" therefore shows series/document number, while a "C4" line
// that matches no letter test falls through to the delivery note number.
QString DocumentOperacio(const QString& parCanal, const QString& parSerie, const QString& parNumAlbara,
                         const QString& parNumFacturaProveidor, const QString& parNumDocument,
                         const QString& parLletra)
{
    const QString barra = QStringLiteral("/");
    if (parCanal == QLatin1String("P2"))
        return parNumAlbara;
    if (parCanal == QLatin1String("P3"))
        return parSerie + barra + parNumFacturaProveidor;
    if (parLletra == QLatin1String("F"))
        return parSerie + barra + parNumDocument;
    if (parLletra == QLatin1String("A") && parSerie == QLatin1String("_"))
        return parSerie + barra + parNumDocument;
    if (parCanal != QLatin1String("C1") && parCanal != QLatin1String("C2") && parCanal != QLatin1String("C4"))
        return parNumDocument;
    return parNumAlbara;
}

namespace {

const Money Cent = Money::fromInteger(100);

// a × b / divisor to the nearest 1/10,000, halves away from zero.
Money ProducteArrodonit(Money parA, qint64 parB, qint64 parDivisor)
{
    // The product of two scaled values can exceed 64 bits, hence the 128-bit intermediate.
    // Division truncates towards zero and the remainder takes the product's sign, so each sign
    // needs its own half test. The divisor must be positive.
    const __int128 producte = __int128(parA.units()) * parB;
    __int128 q = producte / parDivisor;
    const __int128 resta = producte % parDivisor;
    if (resta * 2 >= parDivisor)
        ++q;
    else if (resta * 2 <= -parDivisor)
        --q;
    return Money::fromUnits(qint64(q));
}

// price × (1 − discount/100), to four decimals, rounded to the price decimals.
Money AplicaDescompte(Money parPreu, Money parDescompte, int parDecimals)
{
    // The remaining percentage is itself in ten-thousandths, so the divisor is 100 times the
    // scale: 12.50 less 10 gives 125000 × 900000 / 1000000 = 112500, which is 11.25.
    return ArrodoneixMoneda(parDecimals, ProducteArrodonit(parPreu, (Cent - parDescompte).units(), 100 * Money::Scale));
}

}  // namespace

Money CalculaPreuNetOperacio(const tKDPreuNetOperacio& parLinia)
{
    const QString& canal = parLinia.Canal;
    if (canal == QLatin1String("OC") || canal == QLatin1String("OS") || canal == QLatin1String("MA"))
        return ArrodoneixMoneda(parLinia.DecimalsPreu, parLinia.PreuUnitari);
    Money descompte = parLinia.DescompteLinia;
    // Only exactly 99 becomes a full discount, which makes the net price zero; 98.5 is applied as
    // it stands.
    if (descompte == Money::fromInteger(99))
        descompte = Cent;
    const Money p = AplicaDescompte(parLinia.PreuUnitari, descompte, parLinia.DecimalsPreu);
    if (parLinia.DepartamentEspecial)
        return p;
    if (canal == QLatin1String("C4") && parLinia.NumeroClientProveidor == 0)
        return p;
    // Discounts compound on an already rounded price: 100.00 less 10 and then 5 gives 90.00 and
    // then 85.50, not 85.00. Merging both steps into one would change results.
    return AplicaDescompte(p, parLinia.DescompteGeneral, parLinia.DecimalsPreu);
}

QString ImportOperacio(Money parPreuNet, Money parQuantitat)
{
    if (parQuantitat.isZero())
        return QString();
    // Both factors carry the scale, so one is divided out: 3 units at 1.2345 give 12345 × 30000 /
    // 10000 = 37035, or 3.7035.
    return MonedaAText(ProducteArrodonit(parPreuNet, parQuantitat.units(), Money::Scale));
}

int TipusDocumentCanal(const QString& parCanal)
{
    // A channel shorter than two characters yields a null character, which matches no case and
    // ends as 0.
    const QChar c = parCanal.size() > 1 ? parCanal.at(1) : QChar();
    if (c == u'3')
        return 4;
    if (c == u'1')
        return 2;
    if (c == u'2')
        return 3;
    if (c == u'0' || c == u'#')
        return 1;
    return 0;
}

int TextTitolOperacio(const QString& parCanal)
{
    if (parCanal.isEmpty())
        return 0;
    // Whole channels and the "O" prefix must be tested before the switch, which looks at the
    // second character alone: "C4" and "C5" would otherwise get the default caption, and an "O"
    // channel could get a document one.
    if (parCanal == QLatin1String("MA"))
        return 33096;
    if (parCanal == QLatin1String("C5"))
        return 39001;
    if (parCanal == QLatin1String("C4"))
        return 38501;
    if (parCanal.startsWith(u'O'))
        return 33095;
    switch (TipusDocumentCanal(parCanal)) {
    case 1:
        return parCanal.startsWith(u'C') ? 39735 : 39736;
    case 2:
        return 39738;
    case 3:
        return 39739;
    case 4:
        return 39740;
    default:
        return 39734;
    }
}

bool CanalAmbLiniesDocument(const QString& parCanal)
{
    return parCanal.startsWith(u'C') && parCanal != QLatin1String("C4") && parCanal != QLatin1String("C5");
}

QString SQLLiniesDocumentOperacio()
{
    // The left join keeps lines whose code has no article row; their KDART columns come back null.
    return QStringLiteral("SELECT KDLIN.*,KDART.* FROM KDLIN LEFT JOIN KDART ON A_CODIGO=L_CODIGO "
                          "WHERE (L_CANAL=:CANAL) AND (L_SERIE=:SERIE) AND (L_NUM_DOC=:NUMDOC) ORDER BY L_LINEA");
}

QString TextImportResum(Money parImport, int parDecimals)
{
    // The test is on the unrounded amount, so 0.001 at two decimals still shows a zero with its
    // decimals instead of an empty text.
    if (parImport.isZero())
        return QString();
    const int decimals = qBound(0, parDecimals, 4);
    const Money arrodonit = ArrodoneixMoneda(decimals, parImport);
    // The sign is taken off before splitting, so both parts are non-negative and -0.50 keeps its
    // minus although its whole part is 0.
    qint64 unitats = arrodonit.units();
    const bool negatiu = unitats < 0;
    if (negatiu)
        unitats = -unitats;
    const qint64 enter = unitats / Money::Scale;
    const qint64 fraccio = unitats % Money::Scale;
    QString digits = QString::number(enter);
    // Working from the right keeps the earlier positions valid: 1234567 gets separators at 4 and
    // then at 1. Stopping at 0 avoids a leading separator.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, DonaSeparadorMilers());
    QString text = (negatiu ? QStringLiteral("-") : QString()) + digits;
    // Padding to four digits keeps leading zeros: 0.05 is 500 units, "0500", cut to "05". The cut
    // loses nothing because the amount is already rounded.
    if (decimals > 0)
        text += DonaSeparadorDecimal() + QStringLiteral("%1").arg(fraccio, 4, 10, QLatin1Char('0')).left(decimals);
    return text;
}

// --- Grid filters -----------------------------------------------------------------------------------

namespace {

// The table's definition in the context, or nullptr.
const tZ72DefTaula* DefinicioTaula(tZ72DadesDeThread* parThread, const QString& parNomTaula, int& parNumTaula)
{
    parNumTaula = parThread ? parThread->QuinaTaulaEs(parNomTaula) : -1;
    if (parNumTaula < 0)
        return nullptr;
    return &parThread->Taules[size_t(parNumTaula)];
}

QStringList CampsTaula(const tZ72DefTaula& parDef)
{
    QStringList noms;
    for (int i = 0; i < parDef.DefCamps.Count(); ++i)
        if (parDef.DefCamps.Items(i))
            noms << parDef.DefCamps.Items(i)->NomCamp.toUpper();
    return noms;
}

}  // namespace

tKDFiltreReixa LlegeixFiltreReixa(tZ72DadesDeThread* parThread, const QString& parNomTaula, const QString& parCondicio,
                                  const QStringList& parCampsClau, const QString& parAliesReixa)
{
    tKDFiltreReixa r;
    int numTaula = -1;
    const tZ72DefTaula* def = DefinicioTaula(parThread, parNomTaula, numTaula);
    dal::Connection* connexio = def ? parThread->QuinaConnexioEs(numTaula) : nullptr;
    if (!def || !connexio) {
        r.Error = QStringLiteral("Tabla no reconocida: ") + parNomTaula;
        return r;
    }
    // An empty condition succeeds with empty SQL, so callers must check SQL before adding a WHERE.
    if (parCondicio.trimmed().isEmpty()) {
        r.Ok = true;
        return r;
    }
    const QStringList camps = CampsTaula(*def);
    // Key names are joined into the statement as text, so each must be a dictionary column of the
    // table.
    for (const QString& clau : parCampsClau)
        if (!camps.contains(clau.trimmed().toUpper())) {
            r.Error = QStringLiteral("Campo clave no reconocido: ") + clau;
            return r;
        }
    const QString alies = QStringLiteral("FR_");
    std::function<QString(const QString&)> columna;
    if (!parCampsClau.isEmpty())
        columna = [&alies](const QString& nom) { return alies + QLatin1Char('.') + nom.toUpper(); };
    const tZ72ExpressioUsuari e =
        LlegeixExpressioUsuari(parCondicio, camps, connexio->engine(), QStringLiteral("U"), columna);
    if (!e.Ok) {
        r.Error = e.Error;
        return r;
    }
    r.Ok = true;
    r.Parametres = e.Parametres;
    if (parCampsClau.isEmpty()) {
        r.SQL = e.SQL;
        return r;
    }
    QStringList enllac;
    for (const QString& clau : parCampsClau) {
        const QString c = clau.trimmed().toUpper();
        enllac << alies + QLatin1Char('.') + c + QLatin1Char('=') + parAliesReixa + QLatin1Char('.') + c;
    }
    // For key A_CODIGO the result reads EXISTS (SELECT 1 FROM KDART FR_ WHERE
    // FR_.A_CODIGO=Q.A_CODIGO AND (condition)). The inner parentheses stop an OR in the condition
    // from bypassing the key link.
    r.SQL = QStringLiteral("EXISTS (SELECT 1 FROM ") + def->Nom + QLatin1Char(' ') + alies + QStringLiteral(" WHERE ") +
            enllac.join(QStringLiteral(" AND ")) + QStringLiteral(" AND (") + e.SQL + QStringLiteral("))");
    return r;
}

bool ComprovaFiltreReixa(tZ72DadesDeThread* parThread, const QString& parNomTaula, const QString& parCondicio,
                         QString* parMotiu)
{
    auto refusa = [parMotiu](const QString& motiu) {
        if (parMotiu)
            *parMotiu = motiu;
        return false;
    };
    const tKDFiltreReixa f = LlegeixFiltreReixa(parThread, parNomTaula, parCondicio);
    if (!f.Ok)
        return refusa(f.Error);
    if (f.SQL.isEmpty())
        return true;
    int numTaula = -1;
    const tZ72DefTaula* def = DefinicioTaula(parThread, parNomTaula, numTaula);
    // An Ok result implies that the thread and the table were found, so parThread is not null
    // here.
    dal::Connection* connexio = parThread->QuinaConnexioEs(numTaula);
    if (!def || !connexio || !connexio->Connected())
        return refusa(QString());
    dal::Query q(*connexio, QStringLiteral("SELECT COUNT(*) FROM ") + def->Nom + QStringLiteral(" WHERE ") + f.SQL);
    bool ok = q.Prepare();
    // Binding stops at the first failure, leaving its error as the reported reason.
    for (auto it = f.Parametres.constBegin(); ok && it != f.Parametres.constEnd(); ++it)
        ok = q.SetParam(it.key(), it.value());
    if (!ok)
        return refusa(q.LastError().message);
    return true;
}
