#pragma once
// The report groups of the master files behind Listados > "Medios de Cobro", "Camareros", "Secciones" and
// "Escandallos": their fixed reports as report definitions (questions, format and preparation), the
// user-programmed lists of each group, and the cards the master windows print for one record.
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_LLISTA_MESTRE(Classe)                                                                            \
    class Classe : public tZ72LISRDef {                                                                               \
    public:                                                                                                           \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}                                           \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                        \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override                     \
        {                                                                                                             \
            return DefineixPreguntes(parThread, tZ72Opcions());                                                       \
        }                                                                                                             \
        tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,                              \
                                                           const tZ72Opcions& parOpcionsConstants) override;          \
        void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora, \
                                         QIODevice* parStreamDesti, dal::Connection* parConnection,                  \
                                         QPainter* parCanvas) override;                                               \
        bool Previ(tLLComponent& parComponent) override;                                                              \
    };

// Payment means: the one list.
KD_DEFINICIO_LLISTA_MESTRE(TKDMCLGF)
// Sales agents: list, card (from the list or for one agent from its window), labels.
KD_DEFINICIO_LLISTA_MESTRE(TKDVNLGF)
KD_DEFINICIO_LLISTA_MESTRE(TKDVNFXF)
KD_DEFINICIO_LLISTA_MESTRE(TKDVNETF)
// Sections: list, card, the report without questions, special prices by section.
KD_DEFINICIO_LLISTA_MESTRE(TKDSELGF)
KD_DEFINICIO_LLISTA_MESTRE(TKDSEFXF)
KD_DEFINICIO_LLISTA_MESTRE(TKDSEDEF)
KD_DEFINICIO_LLISTA_MESTRE(TKDSEPEF)
// Cost breakdowns: articles with one, components, the card.
KD_DEFINICIO_LLISTA_MESTRE(TKDESACF)
KD_DEFINICIO_LLISTA_MESTRE(TKDESLCF)
KD_DEFINICIO_LLISTA_MESTRE(TKDESFXF)

// This product's classes of the agent list and card and of the section list; they add nothing.
class TVQVNLGF : public TKDVNLGF {
public:
    explicit TVQVNLGF(QObject* aOwner = nullptr) : TKDVNLGF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQVNLGF"); }
};
class TVQVNFXF : public TKDVNFXF {
public:
    explicit TVQVNFXF(QObject* aOwner = nullptr) : TKDVNFXF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQVNFXF"); }
};
class TVQSELGF : public TKDSELGF {
public:
    explicit TVQSELGF(QObject* aOwner = nullptr) : TKDSELGF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TVQSELGF"); }
};

#define KD_PROGRAMABLES_USUARI(Classe)                                                                                \
    class Classe : public tZ72LISRDefProgramablesUsuari {                                                             \
    public:                                                                                                           \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}                         \
        QString NomClasse() const override { return QStringLiteral(#Classe); }                                        \
    };
KD_PROGRAMABLES_USUARI(tKDLISRDefProgramablesUsuarioVEN)
KD_PROGRAMABLES_USUARI(tKDLISRDefProgramablesUsuarioSEC)
KD_PROGRAMABLES_USUARI(tKDLISRDefProgramablesUsuarioESC)

#define KD_GRUP_LLISTES_MESTRE(Classe)                                                                                \
    class Classe : public tZ72LlistDEFF {                                                                             \
    public:                                                                                                           \
        explicit Classe(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}                                         \
        tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;                                           \
        tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;                                                \
        tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;                                              \
        tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;                                              \
    };
KD_GRUP_LLISTES_MESTRE(TKDMediosCobroListasDEFF)
KD_GRUP_LLISTES_MESTRE(TKDVendedoresListasDEFF)
KD_GRUP_LLISTES_MESTRE(TKDSeccionesListasDEFF)
KD_GRUP_LLISTES_MESTRE(TKDEscandallosListasDEFF)

// Operation codes of the menu items.
inline constexpr int OperacioLlistatsMitjansCobrament = 21030;
inline constexpr int OperacioLlistatsVenedors = 21032;
inline constexpr int OperacioLlistatsSeccions = 21035;
inline constexpr int OperacioLlistatsEscandalls = 21038;

// Registers every report class of the four groups (by name, as the groups list them).
void RegistraLlistesMestres();
// Opens the report-list window on a group.
void MostraLlistatsMitjansCobrament();
void MostraLlistatsVenedors();
void MostraLlistatsSeccions();
void MostraLlistatsEscandalls();
// The groups' classes, for the rights set-up.
tZ72ClasseLlistDEFF ClasseLlistatsMitjansCobrament();
tZ72ClasseLlistDEFF ClasseLlistatsVenedors();
tZ72ClasseLlistDEFF ClasseLlistatsSeccions();
tZ72ClasseLlistDEFF ClasseLlistatsEscandalls();

// The card of one record from its master window: no questions, the record in a framed box; parDirecte
// prints it without the dialog.
tZ72Opcions OpcionsFitxaVenedor(const QString& parNumero, const QString& parNom);
void MostraFitxaVenedor(const QString& parNumero, const QString& parNom, bool parDirecte = false);
tZ72Opcions OpcionsFitxaSeccio(const QString& parNumero, const QString& parNom);
void MostraFitxaSeccio(const QString& parNumero, const QString& parNom, bool parDirecte = false);
// parTipus 0 an article's breakdown, any other a menu.
tZ72Opcions OpcionsFitxaEscandall(const QString& parCodi, const QString& parDescripcio, int parTipus);
void MostraFitxaEscandall(const QString& parCodi, const QString& parDescripcio, int parTipus, bool parDirecte = false);
