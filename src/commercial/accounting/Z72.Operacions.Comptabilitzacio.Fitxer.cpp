#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <iconv.h>

namespace {

const QDate kDataZero(1899, 12, 30);

QString Data8(const QDate& parData)
{
    if (!parData.isValid() || parData == kDataZero)
        return QString(8, u' ');
    if (EsDataMarcaU(parData))
        return QStringLiteral("       1");
    return parData.toString(QStringLiteral("yyyyMMdd"));
}

// Left-justified in a fixed width (cut to it).
QString Esq(const QString& parText, int parAmplada)
{
    return parText.leftJustified(parAmplada, u' ', true);
}

// Right-justified in a fixed width (cut to its first characters).
QString Dre(const QString& parText, int parAmplada)
{
    return parText.size() >= parAmplada ? parText.left(parAmplada) : parText.rightJustified(parAmplada, u' ');
}

// A one-character field: always one character, so the layout never shifts.
QString Un(const QString& parText)
{
    return parText.isEmpty() ? QStringLiteral(" ") : parText.left(1);
}

// A numeric field that must fit whole.
QString Sencer(const QString& parText, int parAmplada, const char* parCamp, const tZ72ApuntCNT& a)
{
    if (parText.size() > parAmplada)
        throw Exception(QStringLiteral("El importe %1 del documento %2 (%3) no cabe en los %4 caracteres del campo %5.")
                            .arg(parText, a.L_NUM_DOC.trimmed(), a.L_DESCRIP.trimmed())
                            .arg(parAmplada)
                            .arg(QLatin1String(parCamp)));
    return parText.rightJustified(parAmplada, u' ');
}

}  // namespace

QDate DataMarcaU() { return QDate(1899, 12, 31); }
bool EsDataMarcaU(const QDate& parData) { return parData == DataMarcaU(); }

tTipusFitxerExternComptabilitzacio TipusFitxerPerNom(const QString& parFitxer)
{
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
    const quint64 a = negatiu ? quint64(0) - quint64(u) : quint64(u);
    QString text = QString::number(a / quint64(Money::Scale));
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
    n = Esq(n, 8);
    if (parCodi.trimmed().isEmpty()) {
        QString marca;
        if (n.startsWith(u'_'))
            marca = QStringLiteral("N");
        else if (n.startsWith(QLatin1String("-_")))
            marca = QStringLiteral("-N");
        else if (n.startsWith(u'-'))
            marca = QStringLiteral("-");
        n = Esq(marca, 8);
    }
    return n;
}

QString FormataLiniaCNT(const tZ72ApuntCNT& a, tTipusFitxerExternComptabilitzacio parTipus, QChar parSeparador)
{
    const QString numDoc = NumeroDocumentCNT(a.L_CODIGO, a.L_NUM_DOC);
    const QString import = TextImportCNT(a.L_IMPORTE, parSeparador);
    const QString taxa = TextImportCNT(a.L_TC_IVA, parSeparador);
    if (parTipus == tfTexteFix) {
        QString l;
        l.reserve(LongitudLiniaFixa);
        l += Un(a.L_CODIGO);
        l += numDoc;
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
        l += a.L_REM_BCO.size() >= 4 ? a.L_REM_BCO.left(4) : a.L_REM_BCO.rightJustified(4, u'0');
        l += Esq(a.L_ICCP_ID, 34);
        l += Data8(a.L_FECH_ABO);
        l += Sencer(QString::number(a.L_NUMERO), 6, "L_NUMERO", a);
        l += Esq(a.L_NUM_FCO, 25);
        l += Data8(a.L_FECH_FCO);
        l += Esq(a.L_SII_ASS.trimmed(), 26);
        l += Esq(a.L_USUARIO, 10);
        return l;
    }
    const QStringList camps{a.L_CODIGO,
                            numDoc,
                            Data8(a.L_FECHA),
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
                            Data8(a.L_FINI_VAC),
                            Data8(a.L_FFIN_VAC),
                            a.L_PROIVACJ,
                            a.L_REM_BCO,
                            a.L_ICCP_ID,
                            Data8(a.L_FECH_ABO),
                            QString::number(a.L_NUMERO),
                            a.L_NUM_FCO,
                            Data8(a.L_FECH_FCO),
                            TreuCometes(a.L_SII_ASS.trimmed()),
                            a.L_USUARIO};
    QString l;
    for (const QString& c : camps) {
        if (!l.isEmpty())
            l += u',';
        // The unchanged fields may still carry a quote; it would break the record.
        l += u'"' + TreuCometes(c) + u'"';
    }
    return l;
}

QByteArray TextACodi1252CNT(const QString& parText)
{
    QByteArray sortida;
    sortida.reserve(parText.size());
    bool ascii = true;
    for (QChar c : parText)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return parText.toLatin1();
    iconv_t cd = iconv_open("CP1252", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Exception(QStringLiteral("No se puede convertir el texto a la página de códigos 1252."));
    // Character by character, so that one the code page lacks becomes "?" and the rest stays.
    for (qsizetype i = 0; i < parText.size(); ++i) {
        const qsizetype n = parText.at(i).isHighSurrogate() && i + 1 < parText.size() ? 2 : 1;
        QByteArray in = parText.mid(i, n).toUtf8();
        char buf[8];
        char* pin = in.data();
        size_t inLeft = size_t(in.size());
        char* pout = buf;
        size_t outLeft = sizeof buf;
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == size_t(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            sortida += '?';
        } else {
            sortida.append(buf, qsizetype(sizeof buf - outLeft));
        }
        i += n - 1;
    }
    iconv_close(cd);
    return sortida;
}

tZ72FitxerCNT::tZ72FitxerCNT(const QString& parFitxer, QChar parSeparador)
    : fFitxer(std::make_unique<QSaveFile>(parFitxer)), fTipus(TipusFitxerPerNom(parFitxer)), fSeparador(parSeparador)
{
    if (!fFitxer->open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("No se puede crear el archivo %1: %2").arg(parFitxer, fFitxer->errorString()));
}

tZ72FitxerCNT::~tZ72FitxerCNT()
{
    if (fFitxer && fFitxer->isOpen())
        fFitxer->cancelWriting();
}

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
    bytes += TextACodi1252CNT(FormataLiniaCNT(parApunt, fTipus, fSeparador));
    bytes += "\r\n";
    if (fFitxer->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("No se puede escribir el archivo %1: %2").arg(fFitxer->fileName(), fFitxer->errorString()));
    ++ComptadorRegistres;
}

void tZ72FitxerCNT::Tanca()
{
    if (!fFitxer->commit())
        throw Exception(QStringLiteral("No se puede escribir el archivo %1: %2").arg(fFitxer->fileName(), fFitxer->errorString()));
}
