#pragma once
// A report ("list") definition: a question dialog whose answers build a report document and send it to
// a destination. Every report of the program derives from tZ72LISRDef and is run by class through
// ExecutaDocument; the class-level operations are virtual functions of a transient object made by the
// class's factory.
#include "Z72.FinestresDef.h"

#include <QChar>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;
class QPainter;
class tLLComponent;
class tLLDocument;
class tZ72DadesDeThread;
class tZ72Printer;
namespace dal {
class Connection;
class Query;
}

// Where a report run goes; a run may change it (a preview can turn into mail or the designer).
enum tZ72DestiLlista : quint8 {
    tZ72DestiLlistaImpressora = 0,
    tZ72DestiLlistaPantalla = 1,
    tZ72DestiLlistaPantallaConinuaUltimLlistat = 2,
    tZ72DestiLlistaExporta = 3,
    tZ72DestiLlistaExportaSerialitzat = 4,
    tZ72DestiLlistaCorrespondencia = 5,
    tZ72DestiLlistaPrimeraPlanaACanvas = 6,
    // 7 is not used: letters are merged by the correspondence itself.
    tZ72DestiLlistaGenerador = 8,
};

class tZ72LISRDef;

// A report definition class: its name and the factory of its objects. Reports are run by class.
struct tZ72ClasseLlista {
    QString Nom;
    std::function<tZ72LISRDef*(QObject* parOwner)> Crea;
    bool EsBuida() const { return !Crea; }
    // A new object of the class (nullptr for an empty class); it knows its class afterwards.
    tZ72LISRDef* CreaObjecte(QObject* parOwner = nullptr) const;
};

// The class of a definition type; its name is the object's NomClasse unless given.
template <class T>
tZ72ClasseLlista ClasseLlista(const QString& parNom = {});

// Registry of the program's report classes by name (without regard to case): a class registered twice
// keeps the last factory.
void RegistraClasseLlista(const tZ72ClasseLlista& parClasse);
tZ72ClasseLlista BuscaClasseLlista(const QString& parNom);
QList<tZ72ClasseLlista> ClassesLlistaRegistrades();

// The three forms of a document name: where its stored copy lives in DOCUMENTOS and what kind it is.
struct tZ72NomDocumentLlista {
    enum tForma : quint8 { ProgramatUsuari, FormatModificat, Integrat };
    tForma Forma = Integrat;
    QString Grup;        // D_GRUPO
    QString Nom;         // D_NOMBRE
    QChar Tipus;         // user-programmed: its letter; modified format "L"; built-in "*"
    bool MiraDocumentos = true;  // whether a stored copy in DOCUMENTOS is looked for
    // Whether DOCUMENTOS is read: looked for, group shorter than 16 and name at most 50 characters.
    bool LlegeixDocumentos() const { return MiraDocumentos && Grup.size() < 16 && Nom.size() <= 50; }
};
// Parses a document name ("NombreDocumento") for the module code parPrograma2 ("KD").
tZ72NomDocumentLlista AnalitzaNomDocument(const QString& parNomDocument, const QString& parPrograma2,
                                          const tZ72Opcions& parOpcions);

// Focus zones of a report's question panel (see DonaZonaFocus).
enum tZ72ZonaFocusLlista : int {
    ZonaLlistatsFixes = 0,
    ZonaLlistatsProgramats = 1,
    ZonaGrafiquesProgramades = 2,
    ZonaPregunta = 3,
    ZonaCap = 4,
};

// What the report-list window offers the definition shown on its panel (implemented by that window).
class tZ72FinestraLlistesLlista {
public:
    virtual ~tZ72FinestraLlistesLlista() = default;
    virtual bool LlistatSeleccionatEsRectificablePerDretsAcces() = 0;
    virtual bool CalActivarBotoSUP() = 0;
};
// Marks the report dialog window (implemented by it) for the focus rules.
class tZ72FinestraDialegLlista {
public:
    virtual ~tZ72FinestraDialegLlista() = default;
};

class tZ72LISRDef : public tZ72DialegDEF {
    Q_OBJECT
public:
    explicit tZ72LISRDef(QObject* aOwner = nullptr);
    ~tZ72LISRDef() override;

    // The class this object was made by (empty for an object made directly).
    const tZ72ClasseLlista& Classe() const { return fClasse; }
    void SetClasse(const tZ72ClasseLlista& parClasse) { fClasse = parClasse; }

    // --- Class-level operations (virtual, called on a transient object of the class) ---
    // Produces the document for the destination.
    virtual void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                             QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas);
    // After the document is loaded, before any output; the base does nothing.
    virtual void PreparaDocument(tZ72DestiLlista parDesti, tLLDocument*& parDocument, const tZ72Opcions& parOpcions);
    // Stores a designed document in DOCUMENTOS; false (with the reason) when a statement failed.
    virtual bool GravaDocumentUsuari(tZ72DadesDeThread* parThread, tLLDocument& parDocument, const QString& parNom,
                                     const QString& parGrup, QString* parError = nullptr);
    // Hands the document (taken over) to the print queue with the printer.
    virtual void ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions& parOpcions, tZ72Printer& parImpressora);
    // After each run started from the dialog's buttons; the base does nothing.
    virtual void DespresExecutarDocument(QWidget* parPanelPare, tZ72Opcions& parOpcions);
    // Bound to the document's Previ event: attaches variables and SQL; true by default.
    virtual bool Previ(tLLComponent& parComponent);
    // Opens the expression builder modally with the options; answers the modal result.
    virtual int ObreConstructorExpressions(tZ72Opcions& parOpcions);
    // Adjusts the options for one recipient of a mail to a series; the base does nothing.
    virtual void PreparaOpcionsPerEnvioSerie(int parNumEnviamentSerie, tZ72Opcions& parOpcions, dal::Query* parQueryMerge);

    // --- The run by class ---
    // The entry point of every report run. On return parDesti holds the destination the run ended with
    // and parOpcions the options as the run left them.
    static void ExecutaDocument(const tZ72ClasseLlista& parClasse, tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                tZ72Printer* parImpressora = nullptr, QIODevice* parStreamDesti = nullptr,
                                dal::Connection* parConnection = nullptr, QPainter* parCanvas = nullptr);
    // Shows again the preview kept from an earlier run; nothing when none is kept.
    static void ContinuaPreviewAnterior(const tZ72ClasseLlista& parClasse);
    // Asks for a page interval: "#" cancelled, empty all pages, else "first-last".
    static QString PreguntaIntervalPagines();

    // --- Buttons of the window showing the questions ---
    // Performs button Sender with the caller's options (merged over the answers; receives
    // "{CierraVentanaLista}" and "{ListadoModificado}") and printer.
    void ExecutaBoto(QObject* Sender, tZ72Opcions& parOpcions, tZ72Printer* parImpressora);
    // Where the focus is, from the screen's active control.
    int DonaZonaFocus() const;
    // The report flags: the report name the report-name question last computed (empty without one).
    QString NomCalculatInforme() const;
    void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons) override;
    void AplicaBotons(const tModificacionsAFerAControls& parModificacionsAFerABotons) override;

private:
    tZ72ClasseLlista fClasse;
};

template <class T>
tZ72ClasseLlista ClasseLlista(const QString& parNom)
{
    tZ72ClasseLlista c;
    c.Crea = [](QObject* parOwner) -> tZ72LISRDef* { return new T(parOwner); };
    if (parNom.isEmpty()) {
        T provisional;
        c.Nom = provisional.NomClasse();
    } else {
        c.Nom = parNom;
    }
    return c;
}

// Test seams: whether Ctrl is held (empty: the keyboard), and the answer to the page-interval question
// (empty: the question window; answers the modal result and fills "Interval", "DesDe", "FinsA").
extern std::function<bool()> OnTeclaControlPremuda;
extern std::function<int(tZ72Opcions& parRespostes)> OnPreguntaIntervalPagines;

// What a user takes in place of a print that no printer can take: the preview, a PDF file, or nothing.
struct tZ72RespostaSenseImpressora {
    // Cua: the job goes to the queue, which reports it, as when there is nobody to ask.
    enum tAccio : quint8 { Res, Pantalla, PDF, Cua };
    tAccio Accio = Res;
    QString FitxerPDF;  // with PDF: the file to write
};
// Asked when a document goes to the printer and the system has no printer at all, with the
// document's name. Empty: the program's question window while the main window is up; without it
// (a run with no user) the job goes to the queue, which reports it.
extern std::function<tZ72RespostaSenseImpressora(const QString& parDocument)> OnSenseImpressora;
// Whether someone answers that question (the hook, or the program's main window is up).
bool PotOferirSenseImpressora();
// The question window of a print with no printer: preview, PDF file (then the file's name) or cancel.
tZ72RespostaSenseImpressora PreguntaSenseImpressora(const QString& parDocument);
