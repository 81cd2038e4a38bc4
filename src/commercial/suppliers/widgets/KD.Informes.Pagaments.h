#pragma once
// The supplier payment reports as report definitions (their questions, their reaction to changed
// answers, the format they print), and the payments report group of the report-list window
// behind Informes > "Pagos".
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_PAGAMENTS(Classe)                                                                                   \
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

// Cheques and promissory notes of a remittance, an invoice or an advance.
KD_DEFINICIO_PAGAMENTS(TKDPACCF)
// One cheque or promissory note typed by hand.
KD_DEFINICIO_PAGAMENTS(TKDPACIF)
// Supplier receipts.
KD_DEFINICIO_PAGAMENTS(TKDPAPPF)
// Advances to suppliers.
KD_DEFINICIO_PAGAMENTS(TKDPAANF)
// The receipts of a remittance.
KD_DEFINICIO_PAGAMENTS(TKDPALRF)
// Letters to the suppliers of a remittance.
KD_DEFINICIO_PAGAMENTS(TKDPANXF)
// Payments made.
KD_DEFINICIO_PAGAMENTS(TKDPALPF)

// The payments' user-programmed lists.
class tKDLISRDefProgramablesUsuarioPagos : public tZ72LISRDefProgramablesUsuari {
    Q_OBJECT
public:
    explicit tKDLISRDefProgramablesUsuarioPagos(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tKDLISRDefProgramablesUsuarioPagos"); }
};

// The payments report group.
class TKDPagosInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TKDPagosInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// Operation code of the payment reports' menu item.
inline constexpr int OperacioInformesPagaments = 21088;

// Registers the payment report classes (by name, as the group lists them).
void RegistraInformesPagaments();
tZ72ClasseLlistDEFF ClasseInformesPagaments();
// Opens the report-list window on the payments group; parLlista preselects a list class.
void MostraInformesPagaments(const QString& parLlista = QString());

// The receipts of a reception (series and number given) or the advances of a supplier (series
// empty, the number of advance rows given), as the payments window prints them.
struct tKDImpressioXecs {
    QString Serie;
    QString NumeroRecepcio;
    QString Proveidor;
    QString NomProveidor;
    int Anticips = 0;
    int IdiomaProveidor = 0;  // 1 to 3, or 0
};
enum class tKDModeImpressioXecs { Dialeg, Directa, Correspondencia };
tZ72Opcions OpcionsImpressioXecs(const tKDImpressioXecs& parXecs, tKDModeImpressioXecs parMode, const QString& parCaption);
// From the payments window: cheques or promissory notes of the receipts it shows.
void MostraImpressioXecs(const tKDImpressioXecs& parXecs, tKDModeImpressioXecs parMode, const QString& parCaption = QString());
