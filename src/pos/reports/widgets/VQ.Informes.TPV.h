#pragma once
// The point-of-sale reports as report definitions (their questions, the layout they print, their
// preparation of each report) and their report group behind Informes > "T.P.V." and F4 of the
// keyboard sale window.
#include "VQ.Impressio.TPV.h"
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.h"

#define VQ_DEFINICIO_INFORME_TPV(Classe, Base, ...)                                                                     \
    class Classe : public Base {                                                                                       \
    public:                                                                                                            \
        explicit Classe(QObject* aOwner = nullptr) : Base(aOwner) {}                                                   \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                         \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override                      \
        {                                                                                                              \
            return DefineixPreguntes(parThread, tZ72Opcions());                                                        \
        }                                                                                                              \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,                               \
                                                           const tZ72Opcions& parOpcionsConstants) override;           \
        void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora, \
                                         QIODevice* parStreamDesti, dal::Connection* parConnection,                   \
                                         QPainter* parCanvas) override;                                                \
        bool Previ(tLLComponent& parComponent) override;                                                               \
        __VA_ARGS__                                                                                                    \
    };

// Ticket copies on A4 paper: the posted tickets of a number or date range, several across a sheet.
VQ_DEFINICIO_INFORME_TPV(TVQCOTIA4F, tVQTPVImpressio)
// The ticket list between two dates.
VQ_DEFINICIO_INFORME_TPV(TVQLITIF, tZ72LISRDef)
// Cash movements between two dates, by user and payment method.
VQ_DEFINICIO_INFORME_TPV(TVQMOCAF, tZ72LISRDef)
// The cash count: the open journal per payment code of a user.
VQ_DEFINICIO_INFORME_TPV(TVQARCAF, tZ72LISRDef,
                         bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                                       tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;)
// Sales statistics by period, day, half hour or waiter.
VQ_DEFINICIO_INFORME_TPV(TVQESPOF, tZ72LISRDef)
// Consumption summary by section and month.
VQ_DEFINICIO_INFORME_TPV(TVQCOSUF, tZ72LISRDef)
// Consumption by dates.
VQ_DEFINICIO_INFORME_TPV(TVQCOFEF, tZ72LISRDef)
// The open document of the keyboard sale window printed with a format of its group (the
// pre-bill); not part of the group. Its options come from OpcionsDocumentAparcat.
VQ_DEFINICIO_INFORME_TPV(TVQTPVFXF, tVQTPVImpressio)

// The point-of-sale report group.
class tVQTPVInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit tVQTPVInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// Operation code of the point-of-sale reports' menu item.
inline constexpr int OperacioInformesTPV = 50018;

void RegistraInformesTPV();
// The point-of-sale report group (its rights join the tree at start-up).
tZ72ClasseLlistDEFF ClasseInformesTPV();
// Informes > "T.P.V." and F4 of the keyboard sale window: the report-list window on the group.
void MostraInformesTPV();
// The pre-bill: the report dialog of TVQTPVFXF under the sale window's operation with those
// options (OpcionsDocumentAparcat). Answers the dialog's modal result.
int MostraPreCompteTPV(const tZ72Opcions& parOpcions, int parAjuda = 0);
