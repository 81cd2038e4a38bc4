#pragma once
// The receipt reports as report definitions (their questions in the report dialog, their reaction
// to changed answers, the format they print), and the receipts report group of the report-list
// window behind Informes > "Cobros".
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_COBRAMENTS(Classe)                                                                                  \
    class Classe : public tZ72LISRDef {                                                                                \
    public:                                                                                                            \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}                                            \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                         \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override                      \
        {                                                                                                              \
            return DefineixPreguntes(parThread, tZ72Opcions());                                                        \
        }                                                                                                              \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,                               \
                                                           const tZ72Opcions& parOpcionsConstants) override;           \
        bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,         \
                                      tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;               \
        void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora, \
                                         QIODevice* parStreamDesti, dal::Connection* parConnection,                   \
                                         QPainter* parCanvas) override;                                                \
        bool Previ(tLLComponent& parComponent) override;                                                               \
    };

// Receipts of a remittance, an invoice or an advance.
KD_DEFINICIO_COBRAMENTS(TKDCBIRF)
// One receipt from typed data.
KD_DEFINICIO_COBRAMENTS(TKDCBIFF)
// Pending receipts.
KD_DEFINICIO_COBRAMENTS(TKDCBPCF)
// SEPA mandates of customers.
KD_DEFINICIO_COBRAMENTS(TKDCBMSF)

// The business-to-business mandate, preset for the recipients of a mail merge.
class TKDCBMSFB2B : public TKDCBMSF {
public:
    explicit TKDCBMSFB2B(QObject* aOwner = nullptr) : TKDCBMSF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDCBMSFB2B"); }
    void PreparaOpcionsPerEnvioSerie(int parNumEnviamentSerie, tZ72Opcions& parOpcions, dal::Query* parQueryMerge) override;
};
// Advances.
KD_DEFINICIO_COBRAMENTS(TKDCBANF)
// The receipts of a remittance.
KD_DEFINICIO_COBRAMENTS(TKDCBLRF)
// Customer risk.
KD_DEFINICIO_COBRAMENTS(TKDCBRIF)
// Statements.
KD_DEFINICIO_COBRAMENTS(TKDCBREF)
// Unpaid receipts.
KD_DEFINICIO_COBRAMENTS(TKDCBIMF)
// Collected receipts and advances.
KD_DEFINICIO_COBRAMENTS(TKDCBLCF)

// The receipts' user-programmed lists.
class tKDLISRDefProgramablesUsuarioCobros : public tZ72LISRDefProgramablesUsuari {
    Q_OBJECT
public:
    explicit tKDLISRDefProgramablesUsuarioCobros(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tKDLISRDefProgramablesUsuarioCobros"); }
};

// The receipts report group.
class TKDCobrosInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TKDCobrosInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// Operation code of the receipts reports' menu item.
inline constexpr int OperacioInformesCobraments = 21089;

// Registers the receipt report classes (by name, as the group lists them).
void RegistraInformesCobraments();
// Opens the report-list window on the receipts report group.
void MostraInformesCobraments();
tZ72ClasseLlistDEFF ClasseInformesCobraments();

// The receipts of an invoice (series and number given) or the advances of a customer (series empty,
// the number of advance rows given), as the receipts window prints or sends them.
struct tKDImpressioRebuts {
    QString Serie;
    QString NumeroFactura;
    QString Client;
    QString NomClient;
    int Anticips = 0;
    int IdiomaClient = 0;  // 1 to 3, or 0
};
// How the report is run: its dialog, straight to the printer, or by correspondence.
enum class tKDModeImpressioRebuts { Dialeg, Directa, Correspondencia };
// The options the receipt report is opened with in each mode.
tZ72Opcions OpcionsImpressioRebuts(const tKDImpressioRebuts& parRebuts, tKDModeImpressioRebuts parMode,
                                   const QString& parCaption);
// From the receipts window: opens the receipt report in the mode given.
void MostraImpressioRebuts(const tKDImpressioRebuts& parRebuts, tKDModeImpressioRebuts parMode,
                           const QString& parCaption = QString());
// From the pending receipts window of a customer: the customer's pending receipts.
void MostraLlistaRebutsPendentsClient(const QString& parClient, const QString& parNomClient);
// From the customer window: the customer's risk and unpaid receipts, straight to the preview.
void MostraRiscClient(const QString& parClient, const QString& parNomClient);
void MostraImpagatsClient(const QString& parClient, const QString& parNomClient);
