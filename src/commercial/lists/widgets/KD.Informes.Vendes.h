#pragma once
// The sales report group of the report-list window behind Informes > "Ventas" (and the sales
// document window's report key): its fixed reports, the user lists and charts of group "DVE", and
// the sales reports the customer window runs for one customer.
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_INFORME_VENDES(Classe)                                                                            \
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
        bool Previ(tLLComponent& parComponent) override;                                                               \
    };

// The sales diary.
KD_DEFINICIO_INFORME_VENDES(TKDDIVEF)
// The agent commissions.
KD_DEFINICIO_INFORME_VENDES(TKDDVCOF)

// The gross margin report.
class TKDDVBBF : public tZ72LISRDef {
public:
    explicit TKDDVBBF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDDVBBF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override
    {
        return DefineixPreguntes(parThread, tZ72Opcions());
    }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge, tZ72Opcions& parCanvis,
                                  const tZ72Opcions& parRespostes) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The sales statistics and the pending-lines reports: their questions over the back ends of
// KD.Informes.Vendes.Pendents_B; an answer that cannot be used is said in the dialog and nothing prints.
#define KD_DEFINICIO_INFORME_PENDENTS(Classe, Notifica)                                                                \
    class Classe : public tZ72LISRDef {                                                                                \
    public:                                                                                                            \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}                                            \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                         \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;                     \
        void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora, \
                                         QIODevice* parStreamDesti, dal::Connection* parConnection,                   \
                                         QPainter* parCanvas) override;                                               \
        bool Previ(tLLComponent& parComponent) override;                                                               \
        Notifica                                                                                                       \
    };

// Sales statistics: choosing a customer or an agent moves the period.
KD_DEFINICIO_INFORME_PENDENTS(TKDEAVCF, bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread,  \
                                                                      QString& parMissatge, tZ72Opcions& parCanvis,      \
                                                                      const tZ72Opcions& parRespostes) override;)
// Pending lines of templates and quotations.
KD_DEFINICIO_INFORME_PENDENTS(TKDVELPF, )
// Pending order lines.
KD_DEFINICIO_INFORME_PENDENTS(TKDVELCF, )
// Pending delivery notes.
KD_DEFINICIO_INFORME_PENDENTS(TKDVEAPF, )

// A fixed report of the group that this build does not have yet: it says so and prints nothing.
class TKDInformeVendesNoDisponibleF : public tZ72LISRDef {
public:
    explicit TKDInformeVendesNoDisponibleF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDInformeVendesNoDisponibleF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
};

// The sales user-programmed lists: the inherited preparation, always answering true.
class tKDLISRDefProgramablesUsuarioVentas : public tZ72LISRDefProgramablesUsuari {
    Q_OBJECT
public:
    explicit tKDLISRDefProgramablesUsuarioVentas(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tKDLISRDefProgramablesUsuarioVentas"); }
    bool Previ(tLLComponent& parComponent) override;
};

class tKDVentasInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit tKDVentasInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
};

// Operation code of the sales reports' menu item, and the colour of their titles.
inline constexpr int OperacioInformesVendes = 21086;
inline constexpr int ColorInformesVendes = 0x57A05;

// Registers the sales report classes (by name, as the group lists them).
void RegistraInformesVendes();
tZ72ClasseLlistDEFF ClasseInformesVendes();
void MostraInformesVendes();
// The constant options of the customer window's sales diary of one customer.
tZ72Opcions OpcionsDiariVendesClient(const QString& parClient, const QString& parNomClient);
// The sales diary of one customer, straight to the preview.
void MostraDiariVendesClient(const QString& parClient, const QString& parNomClient);
// The gross margin of one customer over the fiscal year, straight to the preview.
tZ72Opcions OpcionsMargeBrutClient(const QString& parClient, const QString& parNomClient);
void MostraMargeBrutClient(const QString& parClient, const QString& parNomClient);
