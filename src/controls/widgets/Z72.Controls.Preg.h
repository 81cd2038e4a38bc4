#pragma once
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PregTipus.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class tZ72Descripcio;
class tZ72Preg;
namespace dal {
class Connection;
}

// Framework messages of the field prompt to the main window, as tZ72MissatgeEvent numbers.
inline constexpr int WM_BuscaF3 = 1135;            // open the lookup whose code is WParam
inline constexpr int WM_AvisKDSECAmbF2 = 1137;     // notice: sections are chosen with F2
inline constexpr int WM_AvisKDPROAmbF2 = 1138;     // notice: suppliers are chosen with F2
inline constexpr int WM_AvisKDVENAmbF2 = 1139;     // notice: sales agents are chosen with F2
inline constexpr int WM_AvisYFCOMAmbF2 = 1141;     // notice: agents of the hotel product
inline constexpr int WM_AvisYFTARAmbF2 = 1142;     // notice: rates of the hotel product

// The owner's validation of a prompt: may correct the text; messages only when parMostrarMissatges.
using tZ72PregValidaEvent =
    std::function<bool(tZ72Preg* sender, QString& stringAValidar, bool parMostrarMissatges)>;

// The field prompt: a typed edit and, to its right, a description panel. Everything that sets
// one prompt apart from another follows from its type: the edit's kind, length and accepted
// characters, the width, whether a description is shown and how it is found, how a value is
// validated and started, and which lookup F3 opens.
class tZ72Preg : public QWidget {
    Q_OBJECT
public:
    explicit tZ72Preg(QWidget* parent = nullptr);

    // --- Type and layout ---
    tZ72PregTipus Tipus() const { return fTipus; }
    // Applies the type's settings and lays the prompt out again.
    void SetTipus(tZ72PregTipus valor);
    int MaxLength() const;
    void SetMaxLength(int valor);
    int Longitud() const;
    void SetLongitud(int valor);
    bool MostrarDescripcio() const { return fMostrarDescripcio; }
    void SetMostrarDescripcio(bool valor);
    tZ72TipusInicialitzacio TipusInicialitzacio() const { return fTipusInicialitzacio; }
    void SetTipusInicialitzacio(tZ72TipusInicialitzacio valor) { fTipusInicialitzacio = valor; }
    // Places the edit and the panel; the prompt gets width unless the description is off.
    void RecolocaComponents(int width);
    // Whether the prompt takes the focus with Tab.
    bool TabStop() const;
    void SetTabStop(bool valor);
    // Enables or disables the prompt (same as setEnabled).
    void SetEnabled(bool valor) { setEnabled(valor); }

    // --- Views of the inner edit ---
    QString Text() const;
    void SetText(const QString& valor);
    QString TextSenseFormat() const;
    void SetTextSenseFormat(const QString& valor);
    // The unformatted text; "0" for an empty numeric field.
    QString TextSenseValorsBuids() const;
    QString TexteDescripcio() const { return fTexteDescripcio; }
    void SetTexteDescripcio(const QString& valor);
    int LongitudDecimals() const;
    void SetLongitudDecimals(int valor);
    QString CampTaula() const;
    void SetCampTaula(const QString& valor);
    QString TexteInicial() const;
    tZ72TipusDada TipusEditor() const;
    QVariant Minim() const;
    void SetMinim(const QVariant& valor);
    QVariant Maxim() const;
    void SetMaxim(const QVariant& valor);
    bool ManualINTRO() const;
    void SetManualINTRO(bool valor);
    bool ManualRETRO() const;
    void SetManualRETRO(bool valor);
    QString vBusca() const;
    void SetvBusca(const QString& valor);
    QString vOriginal() const;
    void SetvOriginal(const QString& valor);
    void SetOnValidaSegonsCamp(const tZ72ValidaEvent& valor);
    void SetOnObteColors(const tZ72ObteColors& valor);

    tZ72Edit* Editor() const { return fEditor; }
    tZ72Descripcio* Descripcio() const { return fDescrip; }
    // The blank disabled edit laid over the real one while disabled (nullptr until first needed).
    tZ72Edit* EditorNoEnabled() const { return fEditorNoEnabled; }

    // --- Events (empty: nothing happens) ---
    tZ72PregValidaEvent OnValida;
    std::function<void(QWidget* sender)> OnActiva;  // kept for the owner; the prompt never raises it
    std::function<void(tZ72Preg* sender)> OnEnter;
    std::function<void(tZ72Preg* sender)> OnExit;
    std::function<void(tZ72Preg* sender)> OnChange;
    // The owner's key handler, called with the edit as sender; true when it consumed the key.
    std::function<bool(QWidget* sender, QKeyEvent* e)> OnKeyDown;

    // --- Public fields ---
    // Fiscal year of the company types.
    int Any = 0;
    // Narrows some lookups and first values: section, department, article, agreement, company.
    QString Seccion_o_Departamento_o_Articulo_o_Convenio;
    // Keeps the value visible while disabled.
    bool MostraValorQuanNotEnabled = false;

    // --- Actions ---
    // Validates the value (edit checks, the type's rules, then OnValida).
    bool Valida(bool parMostrarMissatges);
    // Looks up and shows the description of the current value; true when it was found.
    bool PosaValorADescripcio();
    // The type's own check of a value; may rewrite it.
    bool ValidaSegonsTipus(QString& StringAValidar, bool parMostrarMissatges);
    // Gives the prompt its starting value and description according to TipusInicialitzacio.
    void InicialitzaSegonsTipusInicialitzacio();
    static void InicialitzaSegonsTipusInicialitzacio(tZ72PregTipus parTipus,
                                                     tZ72TipusInicialitzacio parInicialitzacio,
                                                     dal::Connection* parConnexio, const QVariant& referencia,
                                                     const QVariant& parMinim, const QVariant& parMaxim,
                                                     QString& parCodi, QString& parDescripcio,
                                                     bool& vDescripcioVisible);
    static void DonaDescripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                                          const QVariant& referencia, bool& visible, bool& trobat,
                                          QString& codi, QString& descripcio);
    static bool VerificaFormaPago(const QString& parCondicions);
    static QString TextFormaPago(const QString& parFormaPago, bool parEsCompra, bool parPosaPantallainoaImpressora,
                                 int parIdiomaLlista);
    // Empties the value, its starting value and the description.
    void PosaEnBlanc();
    void SelectAll();
    // Gives the focus to the edit when the prompt is enabled and visible.
    void SetFocus();
    bool Focused() const;
    // The lookup request of the type (see RetornaMSG_BUSCAAssociat of the type).
    int RetornaMSG_BUSCAAssociat() const;
    // Opens the type's lookup: asks the main window for it with WM_BuscaF3.
    void MostraFinestraBuscar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FerKeyDown(tZ72Edit* sender, QKeyEvent* e);
    bool ValidaEditor(tZ72Edit* sender, QString& text, bool parMostrarMissatges);
    bool ValidaPreg(QString& text, bool parMostrarMissatges);
    bool posaValorADescripcio(const QString& valor);
    void ajustaDescripcio();
    void aplicaEnabled();
    static int anyInicial();

    QString fTexteDescripcio;
    tZ72Edit* fEditor = nullptr;
    QPointer<tZ72Edit> fEditorNoEnabled;
    tZ72Descripcio* fDescrip = nullptr;
    tZ72PregTipus fTipus = tZ72PregJXSBC;
    tZ72TipusInicialitzacio fTipusInicialitzacio = tZ72iCap;
    bool fMostrarDescripcio = true;
    QVariant fValorInicialPerPrimeriUltim;
};

// The field prompt whose inner edit is w, if any.
tZ72Preg* PregDeEditor(QWidget* w);
