#pragma once
#include "Z72.Util.FitxerAdjunt.h"
// The destinations of a report run that live in other parts of the program: the preview window, the
// report designer, the mail (correspondence) window and the print-info control. Each is a hook that
// its owner fills at start; an empty hook makes the run say that the destination is not available yet.
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QObject;
class QWidget;
class tLLDocument;
class tZ72Printer;

// Ruled paper on the preview: on, off, or switched off for good.
enum tLMostrarPautat : quint8 { tLMostrarPautatSi, tLMostrarPautatNo, tLMostrarPautatDesactivat };

// Results of the preview's modal showing that the run acts on.
inline constexpr int ResultatPreviewSenseDades = 3;       // the document had no data
inline constexpr int ResultatPreviewGenerador = 6;        // the designer button
inline constexpr int ResultatPreviewCongelada = 12;       // a click on a frozen table/key: the preview stays
inline constexpr int ResultatPreviewCorrespondencia = 13;  // the mail button
inline constexpr int ResultatPreviewImprimir = 14;        // the print button of a plain document

// The rights nodes a run carries (set by the report-list window) so that the preview and the designer
// can tell who may change the document's format: the report's own node and its group's programmable-lists
// node.
inline const QString OpcioDretLlista = QStringLiteral("{DerechoListado}");
inline const QString OpcioDretLlistesProgramables = QStringLiteral("{DerechoListadosProgramables}");
// Whether the logged-in user may open the designer on (and keep) the document run with these options:
// full rights on both nodes the run carries, unless the run switched the designer off. Holding
// Shift+Ctrl+Alt (parForcament) lets the installation's supervisor in regardless, and nobody else.
bool PotDefinirLlistat(const tZ72Opcions& parOpcions, bool parForcament = false);

// What a run needs of the preview window; the preview window implements it.
class tZ72PreviewLlista {
public:
    virtual ~tZ72PreviewLlista() = default;
    // The window itself: kept as the global preview while it stays open, deleted by the run otherwise.
    virtual QObject* ObjectePreview() = 0;
    // The printer of its print-info control.
    virtual tZ72Printer* ImpressoraInfoImpre() = 0;
    // The document shown (not owned by the preview).
    virtual void SetDocument(tLLDocument* parDocument) = 0;
    virtual tLLDocument* FDocument() const = 0;
    virtual void MostrarPautat(tLMostrarPautat parMode) = 0;
    // The first modal showing of a fresh preview, and the showing of a kept one; answer the result.
    virtual int ShowModalInicial() = 0;
    virtual int ShowModal() = 0;
    // The table number and key frozen by a click (result 12).
    virtual int LlistaCongeladaTaula() const = 0;
    virtual QString LlistaCongeladaClau() const = 0;
};

// What a run needs of the report designer; the designer implements it.
class tZ72GeneradorLlista {
public:
    virtual ~tZ72GeneradorLlista() = default;
    // Replaces the designer's document by the run's (not owned by the designer).
    virtual void SetDocument(tLLDocument* parDocument) = 0;
    virtual tLLDocument* Document() const = 0;
    // The expression builder for the designer's formulas (answers the modal result).
    virtual void SetOnMostraConstructorExpressions(std::function<int(tZ72Opcions&)> parHook) = 0;
    virtual QString NomDocumentEditant() const = 0;
    virtual void SetNomDocumentEditant(const QString& parNom) = 0;
    virtual void SetBotoPreviewActiu(bool parActiu) = 0;
    // The report and text letterheads (document text form).
    virtual void SetMembretes(const QByteArray& parMembretesLlistes, const QByteArray& parMembretesTextes) = 0;
    // Modal; true when the user saved (OK).
    virtual bool ShowModal() = 0;
};

// What the report dialog needs of the print-info control; the control implements it.
class tZ72InfoImpreLlista {
public:
    virtual ~tZ72InfoImpreLlista() = default;
    virtual tZ72Printer* Impressora() = 0;
    // The user's second and third printer, with bin and colour.
    virtual void ActivaSegonsPropietats2Usuari() = 0;
    virtual void ActivaSegonsPropietats3Usuari() = 0;
    // The printer set-up dialog.
    virtual void DialegConfigImpressora() = 0;
};

struct tZ72AdjuntCorrespondencia {
    QString Nom;
    bool UsuariPotEsborrar = false;
    QList<tZ72FitxerAdjunt> Fitxers;
};
// A mail handed to the correspondence window.
struct tZ72EnviamentCorrespondencia {
    int NumTaula = -1;          // dictionary number of the recipient's table; -1 none
    int NumDestinatari = -1;    // the recipient's number; -1 none
    QString Assumpte;
    QList<tZ72AdjuntCorrespondencia> Adjunts;
};

struct tZ72DestinsLlista {
    // Makes a preview window (owned by the caller). Empty: the preview is not available yet.
    std::function<tZ72PreviewLlista*()> CreaPreview;
    // Makes a designer (owned by the caller). Empty: the designer is not available yet.
    std::function<tZ72GeneradorLlista*()> CreaGenerador;
    // Opens the correspondence window with the mail. Empty: the PDF is written and the run stops there.
    std::function<void(const tZ72EnviamentCorrespondencia&)> EnviaCorrespondencia;
    // Makes the print-info control on a parent; the widget implements tZ72InfoImpreLlista. Empty: the
    // report dialog's own small control (the printer's name and its set-up dialog).
    std::function<QWidget*(QWidget* parParent)> CreaInfoImpre;
};
// The program's hooks (filled at start by their owners; tests set their own).
tZ72DestinsLlista& DestinsLlista();

// The text shown when a destination's hook is empty.
QString TexteDestiNoDisponible(int parDesti);
