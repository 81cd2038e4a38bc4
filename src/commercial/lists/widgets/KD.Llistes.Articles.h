#pragma once
// The article report group behind Listados > "Artículos" (and the article window's print key): the
// article list, card and labels, the additional codes, special prices and price scales when the
// company uses them, and the user lists and charts of groups "ART" and "AR4"; the card of one
// article from the article window and the special prices of one party from the special-price window.
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.Programables.h"
#include "Z72.LlistesDef.h"

#define KD_DEFINICIO_LLISTA_ARTICLES(Classe)                                                                          \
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

// The article list.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARLGF)
// The article card.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARFXF)
// The article labels.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARETF)
// The additional codes.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARADF)
// The special prices.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARPEF)
// The price scales.
KD_DEFINICIO_LLISTA_ARTICLES(TKDARBEF)

// The article user-programmed lists: the inherited preparation.
class tKDLISRDefProgramablesUsuarioART : public tZ72LISRDefProgramablesUsuari {
    Q_OBJECT
public:
    explicit tKDLISRDefProgramablesUsuarioART(QObject* aOwner = nullptr) : tZ72LISRDefProgramablesUsuari(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("tKDLISRDefProgramablesUsuarioART"); }
};

class TKDArticulosListasDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TKDArticulosListasDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
    tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() override;
    tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() override;
    // Every fixed report, whatever the company's options (the access rights declare them all).
    bool TotesLesFixes = false;
};

// Operation code of the article lists' menu item.
inline constexpr int OperacioLlistatsArticles = 21036;

// Registers the article report classes (by name, as the group lists them).
void RegistraLlistesArticles();
tZ72ClasseLlistDEFF ClasseLlistatsArticles();
// The group with every fixed report, for the access rights' structure.
tZ72ClasseLlistDEFF ClasseLlistatsArticlesDrets();
void MostraLlistatsArticles();
// The card of one article, from the article window: no questions, the article in a framed box.
tZ72Opcions OpcionsFitxaArticle(const QString& parCodi, const QString& parDescripcio);
void MostraFitxaArticle(const QString& parCodi, const QString& parDescripcio, bool parDirecte = false);
// The special prices of one party from the special-price window: parTipus "C" a customer, "G" a
// customer group, any other a supplier.
tZ72Opcions OpcionsPreusEspecials(const QString& parTipus, const QString& parCodi);
void MostraPreusEspecials(const QString& parTipus, const QString& parCodi, int parOperacio);
