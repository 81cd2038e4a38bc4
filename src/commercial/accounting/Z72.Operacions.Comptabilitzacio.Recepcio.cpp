// Reception of a transfer: document numbers, the checks of an entry and the check of a whole file
// against an accounting company.
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QFileInfo>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

bool EsFactura(const QString& k) { return k == u"C" || k == u"V"; }
bool EsVBCP(const QString& k) { return k == u"V" || k == u"B" || k == u"C" || k == u"P"; }

// Empty text is not a number here, and only ASCII 0 to 9 count, so digits of other scripts are
// refused too.
bool TotDigits(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The text of an id of the language catalogue, or the built-in text when the catalogue lacks it.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    // A catalogue answer that merely repeats the id is taken as a missing text.
    return t.isEmpty() || t == QString::number(parId) ? L(parDefecte) : t;
}

}  // namespace

// Brings a number to the fixed layout that the other functions build on: one sign position (space,
// - or +) followed by seven positions, either right-aligned digits or a series letter with six
// right-aligned positions. "A12" becomes " A    12" and "-5" becomes "-      5". Padding to eight
// first makes the access to position 0 valid even for empty text.
QString NormalitzaNumDocument(const QString& parNumero)
{
    const QString n = parNumero.leftJustified(8, u' ');
    QString signe = QStringLiteral(" ");
    QString resta;
    const QChar c = n.at(0);
    if (c == u'-') {
        signe = QStringLiteral("-");
        resta = n.right(7);
    } else if (c == u'+') {
        signe = QStringLiteral("+");
        resta = n.mid(1);
    } else if (c == u' ') {
        resta = n.right(7);
    } else {
        // Without a sign the text itself starts at position 0, so the seven characters are taken
        // from the left and the sign stays a space.
        resta = n.left(7);
    }
    // 0x41 is the letter A. The underscore lies above it as well, so it is kept as a series in the
    // first position just like a letter.
    if (!resta.isEmpty() && resta.at(0).unicode() >= 0x41)
        return signe + resta.at(0).toUpper() + resta.right(6).trimmed().rightJustified(6, u' ');
    return signe + resta.trimmed().rightJustified(7, u' ');
}

// Moves a due date forward to the next agreed payment day, changing the three parts in place. With
// days 10 and 25, day 5 becomes 10, day 15 becomes 25 and day 28 becomes 10 of the following
// month. A first day of zero or less means no agreed days and leaves the date alone.
void MouADiaPagament(int parDiaA, int parDiaB, int& parDia, int& parMes, int& parAny)
{
    if (parDiaA <= 0)
        return;
    // With a single agreed day parDiaB is 0, so this test fails and later dates go on to the next
    // month.
    if (parDia > parDiaA && parDia <= parDiaB) {
        parDia = parDiaB;
    } else if (parDia > parDiaA) {
        parDia = parDiaA;
        if (++parMes > 12) {
            parMes = 1;
            ++parAny;
        }
    } else {
        parDia = parDiaA;
    }
}

// Tests the number as typed, before normalising: an optional leading minus, a series letter from A
// to U for types V, B, C and P, then up to six digits. For type V, "A123" passes, while "A0123"
// fails for its leading zero and "A1000000" for its size.
bool EsNumDocumentValid(const QString& parTipus, const QString& parNumero)
{
    const QString tipus = parTipus.left(1);
    QString n = parNumero;
    // Only trailing spaces are forgiven; a space left anywhere else refuses the number.
    while (n.endsWith(u' '))
        n.chop(1);
    if (n.contains(u' ') || n.contains(u'+'))
        return false;
    if (n.indexOf(u'-', 1) > 0)
        return false;
    if (n.startsWith(u'-')) {
        // A minus needs an entry type and something after it.
        if (tipus.trimmed().isEmpty() || n == u"-")
            return false;
        if (n.size() <= 2 && (n.at(1) == u'_' || EsVBCP(tipus)))
            return false;
        n = n.mid(1).trimmed();
    }
    if (n.contains(u'_') || EsVBCP(tipus)) {
        if (n.isEmpty() || n.at(0) > u'U')
            return false;
        // The series letter is dropped so that the rest can be tested as plain digits.
        if (n.at(0) >= u'A')
            n = n.mid(1);
    }
    // Nothing left means a series without a number, or no number at all for types other than V, B,
    // C and P.
    if (n.isEmpty())
        return true;
    if (n.startsWith(u'0') || !TotDigits(n))
        return false;
    bool ok = false;
    const qint64 v = n.toLongLong(&ok);
    // A run of digits too long for 64 bits clears ok and is refused like any number above 999999.
    return ok && v <= 999999;
}

bool EsCodiFormaPagamentValid(const QString& parCodi)
{
    if (!parCodi.trimmed().isEmpty() && !TotDigits(parCodi))
        return false;
    const QString sense = parCodi;
    const bool totZeros = !sense.isEmpty() && sense.count(u'0') == sense.size();
    if (!totZeros && sense.size() > 1 && sense.left(sense.size() - 1).count(u'0') == sense.size() - 1)
        return false;
    const qint64 v = TextAEnter64(parCodi);
    return !(v >= 1 && v <= 99999);
}

// Returns the eight-position number for an entry. A number with digits is just normalised; an
// empty one or a lone series letter gets the next number found in JXASS. It writes nothing, so the
// number is not reserved: two calls without an insert in between give the same result.
QString DonaNumDocumentNou(const QString& parTipus, const QString& parNumero, const tZ72ConfigJX& parConfig,
                           dal::Connection& parConnexio, const QDate& parData)
{
    // An entry dated after the end of the accounting year carries + in the sign position. If
    // either date is invalid, the sign stays a space.
    const bool despres = parConfig.FinEjer.isValid() && parData.isValid() && parData > parConfig.FinEjer;
    QString signe = QStringLiteral(" ");
    QString numero = (u' ' + parNumero.left(7)).leftJustified(8, u' ');
    if (despres) {
        signe = QStringLiteral("+");
        numero[0] = u'+';
    }
    const QString tipus = EsVBCP(parTipus) ? parTipus : QStringLiteral(" ");
    const QChar segon = numero.at(1);
    // The last six positions blank and no digit in the second means there is nothing but a series,
    // or nothing at all. A lone "5" also leaves those six blank, but it is a complete number and
    // goes to the normalising below.
    if (numero.right(6).trimmed().isEmpty() && (segon.unicode() >= 0x41 || segon == u' ')) {
        const QChar lletra = segon;
        QString s;
        if (lletra == u'_' || (tipus != u" " && lletra.unicode() >= 0x41))
            s = despres ? QStringLiteral("+") : QStringLiteral(" ");
        else
            s = signe == u"+" ? QStringLiteral("-") : QStringLiteral("+");
        // The search uses - only for a date past the year end, and then only if the number is
        // neither in series _ nor a letter series of type V, B, C or P. Every other case searches
        // under 0.
        const QString columnaSigne = s == u"-" ? QStringLiteral("-") : QStringLiteral("0");
        dal::Query q(parConnexio, L("SELECT COALESCE(MAX(A_NUM_DOCN), 0) + 1 AS NOUNUMDOC FROM JXASS WHERE (A_CODIGOBD=:pa_codigobd) "
                                    "AND (A_NUM_DOCE=:pa_num_doce) AND (A_NUM_DOCS=:pa_num_docs)"));
        q.SetParam(L("pa_codigobd"), NormalitzaCodiTipus(tipus));
        q.SetParam(L("pa_num_doce"), columnaSigne);
        q.SetParam(L("pa_num_docs"), QString(lletra).trimmed());
        // A query that fails or brings no row starts the series at 1; the five spaces keep the
        // total at eight positions.
        if (!q.Open() || q.Eof())
            return signe + lletra + L("     1");
        const QString nou = QString::number(q.Value(0).toLongLong());
        return signe + lletra + QString::number(TextAEnter(nou.right(6))).rightJustified(6, u' ');
    }
    return NormalitzaNumDocument(numero);
}

// Returns 0 for an accepted entry or the code of the first failure, in the order of the tests,
// which TextErrorCNT turns into text. Document number and balance are tested once, with the first
// line; the other tests run for each line. So an unbalanced entry gives 1 even if its second line
// has a bad date, but a bad date in the first line gives 7.
int ComprovaAssentament(const QString& parExercici, bool& parRemesaAnterior, const QVector<TApunt>& parLinies,
                        const tZ72ConfigJX& parConfig, dal::Connection& parConnexio, TVerFitxer parVersio)
{
    parRemesaAnterior = false;
    int codi = 0;
    for (qsizetype i = 0; i < parLinies.size() && codi == 0; ++i) {
        const TApunt& a = parLinies.at(i);
        QString numDoc = a.L_NUM_DOC.trimmed();
        // Types C and P without a series get series A for the checks. A plain "5" thus becomes
        // "A5" and passes the single-character test below, which gives 3 for the same "5" in types
        // V and B.
        if ((a.L_CODIGO == u"C" || a.L_CODIGO == u"P") && TextAEnter(numDoc) > 0)
            numDoc = u'A' + numDoc;
        if (!a.L_CL_IVA.trimmed().isEmpty() && !L("AEXIORNCV").contains(a.L_CL_IVA.trimmed().toUpper()))
            return 9;
        // A date the reader could not make sense of is no date.
        if (!a.L_FECHA.isValid() || !a.DataIllegible.isEmpty())
            return 7;
        // Once a line has marked the entry as a remittance of the previous year, the following
        // lines skip both the year and the closed-month tests.
        if (parConfig.Oberta && !parRemesaAnterior) {
            if (a.L_FECHA < parConfig.IniEjer || a.L_FECHA > parConfig.FinEjer) {
                // For the year 2023 this is a line of type B or P with a remittance, dated in 2024
                // and with L_FECH_ABO in 2023.
                if ((a.L_CODIGO == u"B" || a.L_CODIGO == u"P") && !a.L_REM_BCO.trimmed().isEmpty()
                    && a.L_FECHA.year() == parConfig.IniEjer.year() + 1 && a.L_FECH_ABO.year() == parConfig.FinEjer.year()) {
                    // A remittance of the previous year: its dates are not looked at, its balance is.
                    parRemesaAnterior = true;
                } else if (parConfig.IniEjer.month() == 1 && parConfig.IniEjer.day() == 1) {
                    return 4;
                } else {
                    const int any = TextAEnter(parExercici);
                    const QDate desde(any - 1, parConfig.IniEjer.month(), parConfig.IniEjer.day());
                    const QDate fins(any + 1, parConfig.FinEjer.month(), parConfig.FinEjer.day());
                    // Only the accounting year next to this one: a date further away would be left
                    // out of both receptions of a split transfer.
                    const bool veinat = a.L_FECHA >= parConfig.IniEjer.addYears(-1) && a.L_FECHA <= parConfig.FinEjer.addYears(1);
                    // Code 17 marks an entry that belongs to the neighbouring accounting year. For
                    // a year from 1 July 2023 to 30 June 2024, parExercici 2023 gives 17 for dates
                    // from 1 July 2022 to 30 June 2023, and 2024 gives it for 1 July 2024 to 30
                    // June 2025. Other outside dates give 4.
                    return a.L_FECHA >= desde && a.L_FECHA <= fins && veinat ? 17 : 4;
                }
            } else {
                // BloqM is indexed by the month number itself, from 1 to 12. T closes the month
                // for every entry, a yes only for invoices, types C and V.
                const QString bloq = parConfig.BloqM[size_t(a.L_FECHA.month())];
                if (bloq == u"T")
                    return 15;
                if (EsFactura(a.L_CODIGO) && EsSi(bloq))
                    return 16;
            }
        }
        if (a.L_SUBCNTA < 10000000 || a.L_SUBCNTA > 99999999)
            return 8;
        if (a.L_DEB_HAB.trimmed() != u"D" && a.L_DEB_HAB.trimmed() != u"H")
            return 10;
        if (i == 0 && !numDoc.isEmpty()) {
            if (EsVBCP(a.L_CODIGO) && numDoc.size() == 1 && (numDoc.at(0) < u'A' || numDoc.at(0) > u'U'))
                return 3;
            if (!EsNumDocumentValid(a.L_CODIGO, numDoc))
                return 5;
            // EsNumDocumentValid lets "-A5" through for types V, B, C and P; invoices are stricter
            // and take no minus.
            if (EsFactura(a.L_CODIGO) && numDoc.contains(u'-'))
                return 5;
            // Only entries without a type are looked up for duplicates. The number goes through
            // DonaNumDocumentNou first so that sign, series and digits are split from its fixed
            // layout.
            if (a.L_CODIGO.trimmed().isEmpty()) {
                const QString numero = DonaNumDocumentNou(a.L_CODIGO, numDoc, parConfig, parConnexio, a.L_FECHA);
                QString signe, lletra, resta;
                SeparaSigneLletraCodi(numero, &signe, &lletra, &resta);
                if (!resta.trimmed().isEmpty()) {
                    dal::Query q(parConnexio, L("SELECT A_CODIGO FROM JXASS WHERE (A_CODIGOBD=:pa_codigobd) AND (A_NUM_DOCE=:pa_num_doce) "
                                                "AND (A_NUM_DOCS=:pa_num_docs) AND (A_NUM_DOCN=:pa_num_docn)"));
                    q.SetParam(L("pa_codigobd"), NormalitzaCodiTipus(a.L_CODIGO));
                    q.SetParam(L("pa_num_doce"), signe);
                    q.SetParam(L("pa_num_docs"), lletra);
                    q.SetParam(L("pa_num_docn"), TextAEnter64(resta));
                    if (q.Open() && !q.Eof())
                        return 6;
                }
            }
        }
        if (i == 0) {
            Money suma;
            // Debit adds and anything else subtracts, because the marks of later lines have not
            // been tested yet; a wrong one still gives 10 when the loop reaches it. Rounding at
            // each step keeps the comparison with zero exact to the cent.
            for (const TApunt& l : parLinies)
                suma = ArrodoneixA2Decimals(l.L_DEB_HAB.trimmed() == u"D" ? suma + l.L_IMPORTE : suma - l.L_IMPORTE);
            if (!suma.isZero())
                return 1;
        }
        if (parVersio >= tfVer2) {
            const bool pagament = a.L_SCTA_BCO != 0 || !a.L_FOR_PAGO.trimmed().isEmpty() || a.L_DIAPAGOA != 0 || a.L_DIAPAGOB != 0;
            if (pagament) {
                const qint64 s = a.L_SUBCNTA;
                const qint64 tres = s / 100000;
                // Payment data belong to subaccounts of group 4 or to those starting with 173 or
                // 523: 17300012 / 100000 is 173.
                const bool client = (s >= 40000000 && s <= 49999999) || (s < 40000000 && tres == 173) || (s > 49999999 && tres == 523);
                if (!EsFactura(a.L_CODIGO) || !client)
                    return 11;
            }
            if (!a.L_FOR_PAGO.trimmed().isEmpty() && a.L_SCTA_BCO == 0)
                return 12;
            if (a.L_SCTA_BCO != 0 && (a.L_SCTA_BCO < 50000000 || a.L_SCTA_BCO > 59999999))
                return 12;
            if (!a.L_FOR_PAGO.trimmed().isEmpty() && !EsCodiFormaPagamentValid(a.L_FOR_PAGO))
                return 13;
            if (a.L_DIAPAGOA > 31 || a.L_DIAPAGOB > 31)
                return 14;
        }
    }
    return codi;
}

// Adds a row for every line of the refused entry, not just the failing one. The counter goes up
// once per call, so the rows of one entry share CONTADOR and can be grouped by it.
void AfegeixErrorAssentament(QVector<tZ72FilaErrorCNT>& parTaula, int& parComptador, const QVector<TApunt>& parLinies, int parCodi)
{
    ++parComptador;
    for (const TApunt& a : parLinies) {
        tZ72FilaErrorCNT f;
        f.ERROR = parCodi;
        f.CONTADOR = parComptador;
        f.A_CODIGO = a.L_CODIGO;
        f.A_NUM_DOC = a.L_NUM_DOC;
        f.A_FECHA = a.L_FECHA;
        f.A_DESCRIP = a.L_DESCRIP.left(25);
        f.A_CL_IVA = a.L_CL_IVA;
        f.A_TC_IVA = a.L_TC_IVA;
        f.A_IMPORTE = a.L_IMPORTE;
        f.A_SUBCNTA = a.L_SUBCNTA;
        f.A_DEB_HAB = a.L_DEB_HAB;
        f.Linia = a.LiniaFitxer;
        parTaula.append(f);
    }
}

QString TextErrorCNT(int parCodi)
{
    // The position in the table is the error code, so the order must follow the codes of
    // ComprovaAssentament. A new code needs its text here, the table size and the limit below
    // changed together, and its catalogue id at 29540 plus the code.
    static const char* const kTexts[17] = {
        "",
        "El asiento no cuadra.",
        "",
        "El número de documento es una sola letra que no es una serie de la A a la U.",
        "La fecha está fuera del ejercicio de la contabilidad.",
        "El número de documento no es válido.",
        "El documento ya existe en la contabilidad.",
        "Una línea no tiene fecha o su fecha no se puede leer.",
        "La subcuenta no tiene 8 dígitos.",
        "La clave de IVA no es válida.",
        "La marca de debe o haber no es D ni H.",
        "Datos de pago en una línea que no es de cliente o proveedor de una factura.",
        "Datos de pago sin subcuenta de banco, o subcuenta de banco fuera del grupo 5.",
        "La forma de pago no es válida.",
        "Un día de pago pasa de 31.",
        "El mes de la fecha está cerrado.",
        "El mes de la fecha está cerrado para facturas.",
    };
    if (parCodi < 1 || parCodi > 16 || parCodi == 2)
        return QString();
    return Texte(29540 + parCodi, kTexts[parCodi]);
}

// Reads the file entry by entry and checks each against the company's settings. Ok starts true
// once the file opens and falls on any refused entry, reading error or cancellation; the counts
// and error rows gathered until then stay in the result.
tZ72ResultatRecepcio ComprovaFitxerCNT(const QString& parFitxer, const QString& parExercici, dal::Connection& parConnexio,
                                       const std::function<bool(int)>& parCancel, QChar parSeparador)
{
    tZ72ResultatRecepcio r;
    if (parFitxer.trimmed().isEmpty()) {
        r.Missatge = Texte(6153, "No se ha indicado el archivo del traspaso.");
        return r;
    }
    if (!QFileInfo::exists(parFitxer)) {
        r.Missatge = Texte(6151, "No se encuentra el archivo %s.").replace(L("%s"), parFitxer);
        return r;
    }
    const tZ72ConfigJX config = LlegeixConfigJX(parConnexio);
    tZ72LectorCNT lector(parFitxer, parSeparador);
    lector.SetMidesTextos(MidesTextosComptabilitat(parConnexio));
    if (!lector.Obre(config)) {
        r.Missatge = Texte(6152, "El archivo no es un traspaso a contabilidad reconocible.");
        if (!lector.MissatgeError.isEmpty())
            r.Missatge += u'\n' + lector.MissatgeError;
        return r;
    }
    r.Ok = true;
    int comptador = 0;
    tZ72LectorCNT::tResultat llegit = lector.LlegeixApunt();
    while (llegit == tZ72LectorCNT::Llegit) {
        QVector<TApunt> linies{lector.ApuntLlegit};
        const int numero = lector.ApuntLlegit.L_NUMERO;
        // An entry is a run of consecutive lines with the same L_NUMERO. The read that ends the
        // run has already loaded the first line of the next entry into ApuntLlegit, and the outer
        // loop starts from it; another read in between would lose that line.
        while ((llegit = lector.LlegeixApunt()) == tZ72LectorCNT::Llegit && lector.ApuntLlegit.L_NUMERO == numero)
            linies.append(lector.ApuntLlegit);
        // An entry cut short by a refused line is not judged: the error names the line.
        if (llegit == tZ72LectorCNT::Error)
            break;
        // The callback receives the percentage read and cancels by returning true. It runs before
        // the entry is counted, so the entry just read does not appear in the totals.
        if (parCancel && parCancel(lector.Mida() > 0 ? int(100 * lector.Posicio() / lector.Mida()) : 100)) {
            r.Ok = false;
            r.Missatge = Texte(29561, "Comprobación cancelada.");
            return r;
        }
        ++r.Assentaments;
        bool remesaAnterior = false;
        const int codi = ComprovaAssentament(parExercici, remesaAnterior, linies, config, parConnexio, lector.Versio());
        if (codi != 0) {
            r.Ok = false;
            // Code 17 makes the file not Ok but adds no error row, since the entry is for the
            // neighbouring year and TextErrorCNT has no text for it. It counts in Assentaments and
            // not in Acceptats.
            if (codi != 17)
                AfegeixErrorAssentament(r.Errors, comptador, linies, codi);
        } else {
            ++r.Acceptats;
        }
    }
    if (llegit == tZ72LectorCNT::Error) {
        r.Ok = false;
        r.Missatge = lector.MissatgeError;
    }
    return r;
}
