/*
 * Turns accounting entries into the bytes of a transfer file and writes them so that the target
 * appears when the run completes. LiniaCNT builds a line from small field helpers, which measure
 * width after TextACodi1252CNT has given each character one byte. Code page tables are built on
 * first use and then kept. tZ72FitxerCNT picks the variant from the file name and adds header,
 * entry number and user. Its order of use is construction, EscriuApunt for each entry, then Tanca
 * once.
 */
#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <array>
#include <iconv.h>

namespace {

const QDate kDataZero(1899, 12, 30);

// An invalid date and the zero date both count as no date and become eight blanks; 5 March 2024
// becomes 20240305. The marker test has to come before the formatting, which would otherwise write
// 18991231.
QByteArray Data8(const QDate& parData)
{
    if (!parData.isValid() || parData == kDataZero)
        return QByteArray(8, ' ');
    if (EsDataMarcaU(parData))
        return QByteArrayLiteral("       1");
    return parData.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// Left-justified in a fixed width of bytes (cut to it).
QByteArray Esq(const QString& parText, int parAmplada)
{
    // The text is encoded before it is padded, so the width counts output bytes. The last argument
    // makes leftJustified cut; without it a longer text would push the later fields to the right.
    return TextACodi1252CNT(parText).leftJustified(parAmplada, ' ', true);
}

// Right-justified in a fixed width of bytes (cut to its first bytes).
QByteArray Dre(const QString& parText, int parAmplada)
{
    const QByteArray b = TextACodi1252CNT(parText);
    return b.size() >= parAmplada ? b.left(parAmplada) : b.rightJustified(parAmplada, ' ');
}

// A one-character field: always one byte, so the layout never shifts.
QByteArray Un(const QString& parText)
{
    const QByteArray b = TextACodi1252CNT(parText);
    return b.isEmpty() ? QByteArrayLiteral(" ") : b.left(1);
}

// A numeric field that must fit whole.
QByteArray Sencer(const QString& parText, int parAmplada, const char* parCamp, const tZ72ApuntCNT& a)
{
    // With width 13, "-123456789,25" fits exactly and one more digit throws, because a cut amount
    // would still look like a valid number.
    if (parText.size() > parAmplada)
        throw Exception(QStringLiteral("El importe %1 del documento %2 (%3) no cabe en los %4 caracteres del campo %5.")
                            .arg(parText, a.L_NUM_DOC.trimmed(), a.L_DESCRIP.trimmed())
                            .arg(parAmplada)
                            .arg(QLatin1String(parCamp)));
    return parText.toLatin1().rightJustified(parAmplada, ' ');
}

// The characters of the 256 bytes of a single-byte code page, read once through iconv; a byte
// the code page leaves undefined is U+FFFD.
struct tTaulaCodi {
    std::array<char32_t, 256> Caracters{};
    QHash<char32_t, char> Bytes;  // the way back, for the characters outside ASCII
};

// Each upper byte is converted by itself; one that fails keeps U+FFFD and gets no entry in Bytes.
// If iconv_open fails, the whole upper half stays U+FFFD, so accented letters are then encoded as
// question marks and nothing is thrown.
tTaulaCodi FesTaula(const char* parCodi)
{
    tTaulaCodi t;
    for (int b = 0; b < 0x80; ++b)
        t.Caracters[size_t(b)] = char32_t(b);
    iconv_t cd = iconv_open("UTF-32LE", parCodi);
    for (int b = 0x80; b < 0x100; ++b) {
        char32_t c = 0xFFFD;
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in = char(b);
            char out[8];
            char* pin = &in;
            size_t inLeft = 1;
            char* pout = out;
            size_t outLeft = sizeof out;
            // UTF-32LE names its byte order, so no byte order mark is put out and one character is
            // four bytes, lowest first. Byte 0x80 of CP1252 gives AC 20 00 00, which the shifts
            // join into U+20AC, the euro sign.
            if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && sizeof out - outLeft == 4)
                c = char32_t(uchar(out[0])) | char32_t(uchar(out[1])) << 8 | char32_t(uchar(out[2])) << 16
                    | char32_t(uchar(out[3])) << 24;
            // Puts the converter back in its initial state, so a byte that failed cannot influence
            // the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        t.Caracters[size_t(b)] = c;
        if (c != 0xFFFD)
            t.Bytes.insert(c, char(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return t;
}

const tTaulaCodi& Taula1252()
{
    static const tTaulaCodi t = FesTaula("CP1252");
    return t;
}

const tTaulaCodi& Taula850()
{
    static const tTaulaCodi t = FesTaula("CP850");
    return t;
}

// The range up to U+009F means character numbers, not code page bytes: the euro sign is byte 0x80
// in CP1252 but character U+20AC, so it is not caught here.
bool EsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

}  // namespace

QDate DataMarcaU() { return QDate(1899, 12, 31); }
bool EsDataMarcaU(const QDate& parData) { return parData == DataMarcaU(); }

tTipusFitxerExternComptabilitzacio TipusFitxerPerNom(const QString& parFitxer)
{
    // Folders are dropped first, so the last part of the path decides: out.txd/entries.txt is
    // fixed.
    return QFileInfo(parFitxer).fileName().toUpper().endsWith(QLatin1String(".TXD")) ? tfTexteDelimitat : tfTexteFix;
}

QString TreuCometes(const QString& parText)
{
    QString t = parText;
    t.replace(u'"', u'\'');
    return t;
}

QString TextImportCNT(Money parImport, QChar parSeparador)
{
    const qint64 u = parImport.units();
    const bool negatiu = u < 0;
    // The sign is taken off in unsigned arithmetic because the smallest qint64 has no positive
    // counterpart.
    const quint64 a = negatiu ? quint64(0) - quint64(u) : quint64(u);
    QString text = QString::number(a / quint64(Money::Scale));
    // Padding restores the leading zeros that the remainder lost as a number. With a Scale of
    // 10000, 1234.05 leaves 500, padded to 0500 and stripped to 05, giving 1234,05. For a whole
    // amount the loop empties frac and no separator is written.
    QString frac = QString::number(a % quint64(Money::Scale)).rightJustified(4, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        text += parSeparador + frac;
    return negatiu ? QLatin1Char('-') + text : text;
}

QString NumeroDocumentCNT(const QString& parCodi, const QString& parNumDoc)
{
    QString n = parNumDoc;
    n.remove(u' ');
    n = n.leftJustified(8, u' ', true);
    // With a blank entry code the number itself is dropped and its beginning picks the marker: "_
    // 125" becomes "_125" and then "N" with seven blanks. The "-_" test must precede the plain "-"
    // test, or "-_125" would give "-" instead of "-N".
    if (parCodi.trimmed().isEmpty()) {
        QString marca;
        if (n.startsWith(u'_'))
            marca = QStringLiteral("N");
        else if (n.startsWith(QLatin1String("-_")))
            marca = QStringLiteral("-N");
        else if (n.startsWith(u'-'))
            marca = QStringLiteral("-");
        n = marca.leftJustified(8, u' ', true);
    }
    return n;
}

// Both variants list the same fields in the same order, so a field added or moved has to change in
// both, and the fixed widths must still add up to LongitudLiniaFixa. The limits of Sencer apply to
// the fixed branch; the delimited one writes amounts at full length.
QByteArray LiniaCNT(const tZ72ApuntCNT& a, tTipusFitxerExternComptabilitzacio parTipus, QChar parSeparador)
{
    const QString numDoc = NumeroDocumentCNT(a.L_CODIGO, a.L_NUM_DOC);
    const QString import = TextImportCNT(a.L_IMPORTE, parSeparador);
    const QString taxa = TextImportCNT(a.L_TC_IVA, parSeparador);
    if (parTipus == tfTexteFix) {
        QByteArray l;
        l.reserve(LongitudLiniaFixa);
        l += Un(a.L_CODIGO);
        l += Esq(numDoc, 8);
        l += Data8(a.L_FECHA);
        l += Esq(a.L_DESCRIP, 25);
        l += Un(a.L_CL_IVA);
        l += Sencer(taxa, 5, "L_TC_IVA", a);
        l += Sencer(import, 13, "L_IMPORTE", a);
        l += Sencer(QString::number(a.L_SUBCNTA), 8, "L_SUBCNTA", a);
        l += Un(a.L_DEB_HAB);
        l += Esq(a.L_CONCEPTO, 30);
        l += Esq(a.L_PERSONA, 40);
        l += Un(QString::number(a.L_IDIOMA));
        l += Esq(a.L_DOMICIL, 40);
        l += Esq(a.L_LOCALID, 40);
        l += Esq(a.L_CODPAIS, 3);
        l += Esq(a.L_PAIS, 20);
        l += Esq(a.L_TELEFONO, 22);
        l += Esq(a.L_TELEFAX, 14);
        l += Esq(a.L_E_MAIL, 60);
        l += Esq(a.L_NOM_FIS, 40);
        l += Esq(a.L_NIF, 14);
        l += Esq(a.L_COMENTAR, 35);
        l += Esq(a.L_REF_CAT, 35);
        l += Dre(a.L_COD_MUN.trimmed(), 5);
        l += Esq(a.L_SII_SBC.trimmed(), 26);
        l += Sencer(QString::number(a.L_SCTA_BCO), 8, "L_SCTA_BCO", a);
        l += Esq(a.L_FOR_PAGO, 7);
        l += Dre(QString::number(a.L_DIAPAGOA), 2);
        l += Dre(QString::number(a.L_DIAPAGOB), 2);
        l += Data8(a.L_FINI_VAC);
        l += Data8(a.L_FFIN_VAC);
        l += Esq(a.L_PROIVACJ, 1);
        const QByteArray remesa = TextACodi1252CNT(a.L_REM_BCO);
        // Filled with zeros on the left, unlike the other texts: "7" becomes 0007 and an empty
        // value 0000. The delimited variant writes the text without this filling.
        l += remesa.size() >= 4 ? remesa.left(4) : remesa.rightJustified(4, '0');
        l += Esq(a.L_ICCP_ID, 34);
        l += Data8(a.L_FECH_ABO);
        l += Sencer(QString::number(a.L_NUMERO), 6, "L_NUMERO", a);
        l += Esq(a.L_NUM_FCO, 25);
        l += Data8(a.L_FECH_FCO);
        l += Esq(a.L_SII_ASS.trimmed(), 26);
        l += Esq(a.L_USUARIO, 10);
        return l;
    }
    const QString data = QString::fromLatin1(Data8(a.L_FECHA)), iniVac = QString::fromLatin1(Data8(a.L_FINI_VAC)),
                  fiVac = QString::fromLatin1(Data8(a.L_FFIN_VAC)), abo = QString::fromLatin1(Data8(a.L_FECH_ABO)),
                  fco = QString::fromLatin1(Data8(a.L_FECH_FCO));
    const QStringList camps{a.L_CODIGO,
                            numDoc,
                            data,
                            TreuCometes(a.L_DESCRIP),
                            a.L_CL_IVA,
                            taxa,
                            import,
                            QString::number(a.L_SUBCNTA),
                            a.L_DEB_HAB,
                            TreuCometes(a.L_CONCEPTO),
                            TreuCometes(a.L_PERSONA),
                            QString::number(a.L_IDIOMA),
                            TreuCometes(a.L_DOMICIL),
                            TreuCometes(a.L_LOCALID),
                            a.L_CODPAIS,
                            TreuCometes(a.L_PAIS),
                            TreuCometes(a.L_TELEFONO),
                            TreuCometes(a.L_TELEFAX),
                            TreuCometes(a.L_E_MAIL),
                            TreuCometes(a.L_NOM_FIS),
                            TreuCometes(a.L_NIF),
                            TreuCometes(a.L_COMENTAR),
                            TreuCometes(a.L_REF_CAT),
                            TreuCometes(a.L_COD_MUN.trimmed()),
                            TreuCometes(a.L_SII_SBC.trimmed()),
                            QString::number(a.L_SCTA_BCO),
                            a.L_FOR_PAGO,
                            QString::number(a.L_DIAPAGOA),
                            QString::number(a.L_DIAPAGOB),
                            iniVac,
                            fiVac,
                            a.L_PROIVACJ,
                            a.L_REM_BCO,
                            a.L_ICCP_ID,
                            abo,
                            QString::number(a.L_NUMERO),
                            a.L_NUM_FCO,
                            fco,
                            TreuCometes(a.L_SII_ASS.trimmed()),
                            a.L_USUARIO};
    QByteArray l;
    for (const QString& c : camps) {
        // An empty buffer reliably marks the first field, because even an empty field adds its two
        // quotes.
        if (!l.isEmpty())
            l += ',';
        // The unchanged fields may still carry a quote; it would break the record.
        l += '"' + TextACodi1252CNT(TreuCometes(c)) + '"';
    }
    return l;
}

QString FormataLiniaCNT(const tZ72ApuntCNT& a, tTipusFitxerExternComptabilitzacio parTipus, QChar parSeparador)
{
    // Going through the encoded bytes makes the result show what the file really holds, with texts
    // cut and characters replaced.
    return DescodificaCNT(LiniaCNT(a, parTipus, parSeparador), "CP1252");
}

QByteArray TextACodi1252CNT(const QString& parText)
{
    QByteArray sortida;
    sortida.reserve(parText.size());
    const tTaulaCodi* taula = nullptr;
    for (qsizetype i = 0; i < parText.size(); ++i) {
        char32_t c = parText.at(i).unicode();
        // A character outside the basic plane takes two QChars; joining them gives one "?" instead
        // of two. A half without its partner is not found in the table and also gives one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < parText.size() && parText.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(parText.at(i), parText.at(i + 1));
            ++i;
        }
        if (EsControl(c)) {
            sortida += ' ';
        } else if (c < 0x80) {
            sortida += char(c);
        } else {
            if (!taula)
                taula = &Taula1252();
            sortida += taula->Bytes.value(c, '?');
        }
    }
    return sortida;
}

QString DescodificaCNT(const QByteArray& parBytes, const char* parCodi)
{
    QString text;
    text.reserve(parBytes.size());
    const tTaulaCodi* taula = nullptr;
    for (char b : parBytes) {
        if (uchar(b) < 0x80) {
            text += QLatin1Char(b);
            continue;
        }
        // A name other than exactly "CP850" is read as CP1252. The choice matters: byte 0xA4 is
        // "ñ" in CP850 and the currency sign in CP1252.
        if (!taula)
            taula = qstrcmp(parCodi, "CP850") == 0 ? &Taula850() : &Taula1252();
        const char32_t c = taula->Caracters[uchar(b)];
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    return text;
}

tZ72FitxerCNT::tZ72FitxerCNT(const QString& parFitxer, QChar parSeparador)
    : fFitxer(std::make_unique<QSaveFile>(parFitxer)), fTipus(TipusFitxerPerNom(parFitxer)), fSeparador(parSeparador)
{
    // QSaveFile writes to a temporary file, so an existing file of this name keeps its contents
    // until the commit.
    if (!fFitxer->open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("No se puede crear el archivo %1: %2").arg(parFitxer, fFitxer->errorString()));
}

tZ72FitxerCNT::~tZ72FitxerCNT()
{
    // After a successful Tanca the file is closed and there is nothing to cancel. If an exception
    // ended the run, the temporary file is discarded here.
    if (fFitxer && fFitxer->isOpen())
        fFitxer->cancelWriting();
}

// The entry is taken by value because its number and user are overwritten; what the caller put
// there has no effect. A skipped zero entry changes neither counter nor dates, and leaves the
// header to the next line written.
void tZ72FitxerCNT::EscriuApunt(tZ72ApuntCNT parApunt, bool parEscriuZero)
{
    if (parApunt.L_IMPORTE.isZero() && !parEscriuZero)
        return;
    parApunt.L_NUMERO = NumeroAssentamentCorrelatiu;
    parApunt.L_USUARIO = Usuari;
    QByteArray bytes;
    if (ComptadorRegistres == 0)
        bytes = fTipus == tfTexteFix ? QByteArrayLiteral("VER012\r\n") : QByteArrayLiteral("\"VER012\"\r\n");
    if (parApunt.L_FECHA.isValid()) {
        if (!DataPrimerAssentament.isValid() || DataPrimerAssentament > parApunt.L_FECHA)
            DataPrimerAssentament = parApunt.L_FECHA;
        if (!DataUltimAssentament.isValid() || DataUltimAssentament < parApunt.L_FECHA)
            DataUltimAssentament = parApunt.L_FECHA;
    }
    bytes += LiniaCNT(parApunt, fTipus, fSeparador);
    bytes += "\r\n";
    // A short write counts as a failure. The counter goes up after this check, so the header is
    // not counted and a failed line is not either.
    if (fFitxer->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("No se puede escribir el archivo %1: %2").arg(fFitxer->fileName(), fFitxer->errorString()));
    ++ComptadorRegistres;
}

void tZ72FitxerCNT::Tanca()
{
    // The commit also fails if an earlier write failed. A second call throws, since the file is no
    // longer open.
    if (!fFitxer->commit())
        throw Exception(QStringLiteral("No se puede escribir el archivo %1: %2").arg(fFitxer->fileName(), fFitxer->errorString()));
}
