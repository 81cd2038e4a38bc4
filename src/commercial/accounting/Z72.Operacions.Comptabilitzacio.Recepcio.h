#pragma once
// The receiving side of the accounting transfer: the reader of transfer files of versions 1 to 12
// (fixed-width or quoted and comma-separated), the entries it groups, the checks of each entry
// against an accounting company's settings and documents, and the list of rejected entries.
// Posting the accepted entries is not done here.
#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace dal {
class Connection;
}

enum TVerFitxer { tfVerErroni = 0, tfVer1 = 1, tfVer2, tfVer3, tfVer4, tfVer5, tfVer6, tfVer7, tfVer8, tfVer9, tfver10, tfver11, tfver12 };

// One entry line as read. A date of DataMarcaU() in L_FECH_ABO is the "       1" marker.
struct TApunt {
    QString L_CODIGO, L_NUM_DOC;
    QDate L_FECHA;
    QString L_DESCRIP, L_CL_IVA;
    Money L_TC_IVA, L_IMPORTE;
    qint64 L_SUBCNTA = 0;
    QString L_DEB_HAB, L_CONCEPTO, L_PERSONA;
    int L_IDIOMA = 0;
    QString L_DOMICIL, L_LOCALID, L_CODPAIS, L_PAIS, L_TELEFONO, L_TELEFAX, L_E_MAIL, L_NOM_FIS, L_NIF;
    QString L_COMENTAR, L_REF_CAT, L_COD_MUN, L_SII_SBC;
    qint64 L_SCTA_BCO = 0;
    QString L_FOR_PAGO;
    int L_DIAPAGOA = 0, L_DIAPAGOB = 0;
    QDate L_FINI_VAC, L_FFIN_VAC;
    QString L_PROIVACJ, L_REM_BCO, L_ICCP_ID;
    QDate L_FECH_ABO;
    int L_NUMERO = 0;
    QString L_NUM_FCO;
    QDate L_FECH_FCO;
    QString L_SII_ASS, L_USUARIO;
    QStringList L_EXTRA;
    // The name of a date field that holds text which is no date (the entry is then rejected).
    QString DataIllegible;
    // The line's number in the file, 1 for the first line after the headers.
    int LiniaFitxer = 0;
};

// The accounting company's settings row (JXINI) as the reader and the checks use it.
struct tZ72ConfigJX {
    bool Oberta = false;
    QDate IniEjer, FinEjer;
    std::array<QString, 13> BloqM;  // 1..12
};
tZ72ConfigJX LlegeixConfigJX(dal::Connection& parConnexio);

// The sizes of the accounting company's columns that receive the texts of a line, by field name.
QHash<QString, int> MidesTextosComptabilitat(dal::Connection& parConnexio);

// The date text of a file field as "dd/MM/yyyy", trying both orders; "01/01/3000" when none fits.
QString NormalitzaDataFitxer(const QString& parText, const tZ72ConfigJX& parConfig);
bool EsDataTextValida(const QString& parText);

// The reader of one transfer file.
class tZ72LectorCNT {
public:
    enum tResultat { Llegit, Final, Error };

    explicit tZ72LectorCNT(const QString& parFitxer, QChar parSeparador = SeparadorDecimalComptabilitatPerDefecte);
    // Opens the file, takes its kind from the first byte and its version from the version line or
    // the layout of the first line, reads the extra-field line and stands on the first entry line.
    // False when it cannot be opened (Error() says why) or the version is not recognised.
    bool Obre(const tZ72ConfigJX& parConfig);

    tTipusFitxerExternComptabilitzacio Tipus() const { return fTipus; }
    TVerFitxer Versio() const { return fVersio; }
    // The extra fields the file declares, each "name\x01kind+width..." as declared.
    const QStringList& CampsExtra() const { return fCampsExtra; }
    // Reads the next line into ApuntLlegit. A line that cannot be read is an Error naming it.
    tResultat LlegeixApunt();
    // Position and size of the file, for progress.
    qint64 Posicio() const;
    qint64 Mida() const;

    TApunt ApuntLlegit;
    QString MissatgeError;

    // The next field of a delimited line: type 0/5 text, 1-4 number, 6 date; the markers "\r"
    // (line ended) and "\x1A" (data ended). A number or text wider than parAmplada sets parLlarg;
    // a value followed by anything but a separator sets parMalFormat.
    QString LlegeixCamp(int parTipus, int parAmplada, bool* parLlarg = nullptr, bool* parMalFormat = nullptr);
    // The characters a delimited line may carry in each text field ("L_DESCRIP" and the like):
    // the size of the column that receives it. A field not given keeps its fixed width.
    void SetMidesTextos(const QHash<QString, int>& parMides) { fMidesTextos = parMides; }

private:
    QString LlegeixCaracter();
    TVerFitxer DonaVersioFitxer();
    tResultat LlegeixFix();
    tResultat LlegeixDelimitat();
    // The line's fields as text, in the order of the delimited kind, converted into ApuntLlegit.
    void OmpleApunt(QString* parValors, const bool* parLlargs, const bool* parMalFormats, bool parDelimitat);
    bool OmpleBuffer();
    QString Text(const QByteArray& parBytes) const;
    Money Import(const QString& parText, int parAmplada, const char* parCamp, bool parLlarg);
    QDate Data(const QString& parText, bool parNormalitzada, const char* parCamp);
    void Refusa(const QString& parMotiu);

    QFile fFitxer;
    QChar fSeparador;
    tZ72ConfigJX fConfig;
    tTipusFitxerExternComptabilitzacio fTipus = tfTexteFix;
    TVerFitxer fVersio = tfVerErroni;
    QStringList fCampsExtra;
    QVector<int> fAmpladesExtra;
    QHash<QString, int> fMidesTextos;
    QByteArray fBuffer;
    qsizetype fPtr = 0;
    bool fFinalDades = false;
    int fLinia = 0;
    bool fRefusat = false;
};

// The canonical 8-character document number: sign, optional series letter, number right-aligned.
QString NormalitzaNumDocument(const QString& parNumero);
// A payment day moved to the next of the two payment days.
void MouADiaPagament(int parDiaA, int parDiaB, int& parDia, int& parMes, int& parAny);
bool EsNumDocumentValid(const QString& parTipus, const QString& parNumero);
bool EsCodiFormaPagamentValid(const QString& parCodi);
// The document number of a line in its canonical form, the next free one of JXASS when none.
QString DonaNumDocumentNou(const QString& parTipus, const QString& parNumero, const tZ72ConfigJX& parConfig,
                           dal::Connection& parConnexio, const QDate& parData);

// The checks of one entry; 0 when it may be posted, else the code of the first failing check.
// parRemesaAnterior is set for a remittance of the previous year.
int ComprovaAssentament(const QString& parExercici, bool& parRemesaAnterior, const QVector<TApunt>& parLinies,
                        const tZ72ConfigJX& parConfig, dal::Connection& parConnexio, TVerFitxer parVersio);

// One row of the error table "TEMPORAL".
struct tZ72FilaErrorCNT {
    int ERROR = 0;
    int CONTADOR = 0;
    QString A_CODIGO, A_NUM_DOC;
    QDate A_FECHA;
    QString A_DESCRIP, A_CL_IVA;
    Money A_TC_IVA, A_IMPORTE;
    qint64 A_SUBCNTA = 0;
    QString A_DEB_HAB;
    int Linia = 0;
};
void AfegeixErrorAssentament(QVector<tZ72FilaErrorCNT>& parTaula, int& parComptador, const QVector<TApunt>& parLinies, int parCodi);

// The text of an error code (1..16), empty for any other.
QString TextErrorCNT(int parCodi);

// What one check of a file against an accounting company found.
struct tZ72ResultatRecepcio {
    bool Ok = false;
    QString Missatge;  // a message for the user when the file could not be read
    int Assentaments = 0, Acceptats = 0;
    QVector<tZ72FilaErrorCNT> Errors;
};

// Reads the file, groups its lines into entries and checks each against the open accounting
// database. parCancel, when given, is asked once per entry; true stops the check.
tZ72ResultatRecepcio ComprovaFitxerCNT(const QString& parFitxer, const QString& parExercici, dal::Connection& parConnexio,
                                       const std::function<bool(int percent)>& parCancel = {},
                                       QChar parSeparador = SeparadorDecimalComptabilitatPerDefecte);
