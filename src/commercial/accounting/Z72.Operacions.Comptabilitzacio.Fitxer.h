#pragma once
// The accounting transfer file, version 12: one record kind, the entry line, written fixed-width
// (652 bytes) or quoted and comma-separated, each line in code page 1252 and ended by CR LF.
// Lines are built as bytes, one byte per character, so a fixed line is always its full width
// whatever its texts hold. The header "VER012" goes in front of the first line, so a run that
// writes no line leaves an empty file. Errors are the program's Exception.
#include "Z72.Util.Money.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <memory>

class QSaveFile;

enum tTipusFitxerExternComptabilitzacio { tfTexteFix, tfTexteDelimitat };

// The decimal separator of amounts in the file unless the run asks for another: one setting for
// the writer and the reader, never the process locale.
inline constexpr QChar SeparadorDecimalComptabilitatPerDefecte = u',';

// The width of a fixed line without its CR LF.
inline constexpr int LongitudLiniaFixa = 652;

// A date of the value 1 (the day after the zero date): the marker of a collection date that
// the file writes as seven blanks and "1".
QDate DataMarcaU();
bool EsDataMarcaU(const QDate& parData);

// The forty fields of one entry line, in file order.
struct tZ72ApuntCNT {
    QString L_CODIGO;      // "V", "C", "B", "P" or " "
    QString L_NUM_DOC;
    QDate L_FECHA;
    QString L_DESCRIP;
    QString L_CL_IVA = QStringLiteral(" ");
    Money L_TC_IVA;
    Money L_IMPORTE;
    qint64 L_SUBCNTA = 0;
    QString L_DEB_HAB;     // "D" or "H"
    QString L_CONCEPTO;
    QString L_PERSONA;
    int L_IDIOMA = 0;
    QString L_DOMICIL, L_LOCALID, L_CODPAIS, L_PAIS, L_TELEFONO, L_TELEFAX, L_E_MAIL, L_NOM_FIS, L_NIF;
    QString L_COMENTAR, L_REF_CAT, L_COD_MUN, L_SII_SBC;
    qint64 L_SCTA_BCO = 0;
    QString L_FOR_PAGO;
    int L_DIAPAGOA = 0, L_DIAPAGOB = 0;
    QDate L_FINI_VAC, L_FFIN_VAC;
    QString L_PROIVACJ;
    QString L_REM_BCO;
    QString L_ICCP_ID;
    QDate L_FECH_ABO;
    int L_NUMERO = 0;
    QString L_NUM_FCO;
    QDate L_FECH_FCO;
    QString L_SII_ASS;
    QString L_USUARIO;
};

// The file variant by name: ".TXD" in any case is delimited, anything else fixed.
tTipusFitxerExternComptabilitzacio TipusFitxerPerNom(const QString& parFitxer);
// Every double quote as a single quote.
QString TreuCometes(const QString& parText);
// An amount as the file writes it: shortest decimal text, no thousands, "-" when negative.
QString TextImportCNT(Money parImport, QChar parSeparador);
// The document number as written: blanks removed, padded to 8, and for a blank entry code the
// marker of a receipt without series ("N", "-N", "-" or blanks).
QString NumeroDocumentCNT(const QString& parCodi, const QString& parNumDoc);
// A line as the file holds it, without CR LF: every field padded or cut by bytes of code page
// 1252. An amount or rate too long for its field throws, naming the document: no digit is ever cut.
QByteArray LiniaCNT(const tZ72ApuntCNT& parApunt, tTipusFitxerExternComptabilitzacio parTipus, QChar parSeparador);
// The same line read back as text.
QString FormataLiniaCNT(const tZ72ApuntCNT& parApunt, tTipusFitxerExternComptabilitzacio parTipus, QChar parSeparador);
// Text to code page 1252, exactly one byte per character: a character the code page cannot hold
// (an emoji, a letter of another script) becomes "?", and a line break, tab or other control
// character inside a text becomes a blank, so that no text can end or shift a line.
QByteArray TextACodi1252CNT(const QString& parText);
// Bytes of a single-byte code page ("CP1252", "CP850") as text, byte by byte: a byte the code
// page leaves undefined becomes one replacement character, so the text keeps one character per byte.
QString DescodificaCNT(const QByteArray& parBytes, const char* parCodi);

// The open transfer file of one run. The file appears whole when Tanca succeeds; a run that
// stops leaves no half file behind.
class tZ72FitxerCNT {
public:
    tZ72FitxerCNT(const QString& parFitxer, QChar parSeparador = SeparadorDecimalComptabilitatPerDefecte);
    ~tZ72FitxerCNT();
    tZ72FitxerCNT(const tZ72FitxerCNT&) = delete;
    tZ72FitxerCNT& operator=(const tZ72FitxerCNT&) = delete;

    tTipusFitxerExternComptabilitzacio Tipus() const { return fTipus; }
    // Writes one line, or nothing when the amount is zero and parEscriuZero is off. Keeps the
    // first and last entry dates and the line count.
    void EscriuApunt(tZ72ApuntCNT parApunt, bool parEscriuZero);
    // Completes the file; throws when it cannot be written whole.
    void Tanca();

    int ComptadorRegistres = 0;
    int NumeroAssentamentCorrelatiu = 1;
    QDate DataPrimerAssentament, DataUltimAssentament;
    QString Usuari;

private:
    std::unique_ptr<QSaveFile> fFitxer;
    tTipusFitxerExternComptabilitzacio fTipus = tfTexteFix;
    QChar fSeparador;
};
