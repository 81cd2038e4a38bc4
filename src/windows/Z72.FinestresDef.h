#pragma once
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.System.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class QDomDocument;
class tZ72DadesDeThread;
struct tModificacionsAFerAControls;

// Kind of a question of a dialog definition: which controls it gets and how it answers.
enum tZ72DialegDefTipusObjecte : quint8 {
    tZ72DialegDefTipusObjecteTitol = 0,
    tZ72DialegDefTipusObjecteLabel = 1,
    tZ72DialegDefTipusObjecteRichEdit = 2,
    tZ72DialegDefTipusObjecteEdit = 3,
    tZ72DialegDefTipusObjecteEditCondicions = 4,
    tZ72DialegDefTipusObjecteEditFormules = 5,
    tZ72DialegDefTipusObjecteDescripcio = 6,
    tZ72DialegDefTipusObjectePreg = 7,
    tZ72DialegDefTipusObjecteCombo = 8,
    tZ72DialegDefTipusObjecteRadioGroup = 9,
    tZ72DialegDefTipusObjecteCheckBox = 10,
    tZ72DialegDefTipusObjecteTreeCarpetes = 11,
    tZ72DialegDefTipusObjecteComboDiscs = 12,
    tZ72DialegDefTipusObjecteComboDiscsEspecial = 13,
    tZ72DialegDefTipusObjecteValorConstant = 14,
    tZ72DialegDefTipusObjecteMarc = 15,
    tZ72DialegDefTipusObjecteCalculNomLlistat = 16,
    tZ72DialegDefTipusObjecteRectangleAmbInfo = 17,
};

// Where the answer of a question is kept from one opening of its dialog to the next.
// The volatile payroll scopes (5 to 7) behave as tZ72tc_No in this product.
enum tZ72TipusConfiguracio : quint8 {
    tZ72tc_No = 0,
    tZ72tc_Si_Comu = 1,
    tZ72tc_Si_Comu_Usuari = 2,
    tZ72tc_Si_Empresa = 3,
    tZ72tc_Si_Empresa_Usuari = 4,
    tZ72tc_Si_MemoriaVolatilPREG_WBEMP = 5,
    tZ72tc_Si_MemoriaVolatilPREG_WBTRA = 6,
    tZ72tc_Si_MemoriaVolatilCHECK_WBEMP_WBTRA = 7,
};

// One question of a dialog definition.
struct tZ72DialegDefObjecteFormulari {
    tZ72DialegDefTipusObjecte Tipus = tZ72DialegDefTipusObjecteTitol;
    QString Name;
    qint32 Tag = 0;
    QString TexteLabelSenseTag;
    TColor Color = 0;
    qint32 CoordenadaX = 0;
    bool JuntAmbObjecteAnterior = false;
    QString PosicioDinsRadioGroup;
    QString CalculNomInforme;
    QString fValorResultatCalculInforme;
    QVariant ValorPredefinit;
    tZ72TipusConfiguracio GuardarAConfiguracio = tZ72tc_No;
    tZ72TipusDada TipusEdit = tCaracter;
    QVariant Maxim;
    QVariant Minim;
    bool AdmetBuit = false;
    bool Majuscules = false;
    qint32 Longitud = 0;
    qint32 LongitudDecimals = 0;
    qint32 LongitudMaxima = 0;
    tZ72TipusBotoDinsEdit TipusBoto = TbCapBoto;
    QString Titol_NameMesIni;
    QString Titol_NameMesFi;
    QString TaulesCondicions;
    QString TaulesFormules;
    QString VariablesFormules;
    tZ72PregTipus TipusPreg = tZ72PregTipus(0);
    tZ72TipusInicialitzacio TipusInicialitzacioPreg = tZ72TipusInicialitzacio(0);
    QString PregDeclaracioWIMBLUX;
    bool WBEMP_WBTRA_CanviaIdiomaAllista = false;
    bool MostrarMarc = false;
    qint32 NumeroColumnes = 0;
    qint32 ItemIndexPredefinitRadiooCombo = 0;
    QString ValorsResultatRadiooCombo;
    bool CheckBoxValorPredefinitNoChecked = false;
    QString ValorsResultatChecked_NoChecked;
    qint32 LiniesDinsMarc = 0;
    QString FormulaEnabled;
    QString FormulaVisible;
    QString FormulaCanvi;
    bool TeValidacioEspecial = false;
    qint32 HelpContext = 0;
    bool NoMostrarACondiciones = false;

    // The caption: language text Tag when it is not 0, else TexteLabelSenseTag.
    QString DonaCaption() const;
};

using tZ72LisrDefArrayObjecteFormulari = QList<tZ72DialegDefObjecteFormulari>;

// Name of the answer that carries the report name, and of its question.
inline constexpr const char* NomPreguntaNomDocument = "NombreDocumento";

// A dialog described by its questions instead of a designed form. Descendants declare the
// questions (DefineixPreguntes), may react to changes (NotificacioCanviPregunta) and, as
// processes or reports, do the work with the collected answers.
class tZ72DialegDEF : public QObject {
    Q_OBJECT
public:
    explicit tZ72DialegDEF(QObject* aOwner = nullptr);
    ~tZ72DialegDEF() override;

    // The questions, loaded once and then reused.
    tZ72LisrDefArrayObjecteFormulari fCacheDefinicioFinestraActualArrayObjecteFormulari;
    // True while the controls are being built or laid out again; change handlers do nothing then.
    bool fSemaforConstruintFormulari = false;
    // The panel holding the question controls; not owned.
    QPointer<QWidget> PanelPare;

    // The definition's class name (for example "TKDVEGAF"): names its saved answers
    // ("IDDLG_" + name without its first character) and gives the default report name.
    // The base answers the Qt class name; descendants without Q_OBJECT override it.
    virtual QString NomClasse() const;

    // --- Operations a descendant overrides ---
    // The questions of the dialog; the base has none.
    virtual tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread);
    // The same, knowing the constant options; the base has none when options are given, else the
    // first form's.
    virtual tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                               const tZ72Opcions& parOpcionsConstants);
    // Fills the button settings for the current focus.
    virtual void fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons);
    // Applies the settings to the buttons of the window holding PanelPare.
    virtual void AplicaBotons(const tModificacionsAFerAControls& parModificacionsAFerABotons);
    // Told of a change of a question with TeValidacioEspecial; may give changes for other
    // questions (key = question name, or name "." property) and a message; false refuses it.
    virtual bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                          tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes);

    // --- Engine ---
    // The questions (cached after the first call), with the constant options and the report
    // name question appended. Throws Exception on a misnamed report-name question.
    tZ72LisrDefArrayObjecteFormulari& CarregaDefinicioPreguntes(const tZ72Opcions& parOpcionsConstants = {});
    // Builds the controls on the panel, restores saved answers and runs the formulas; the panel's
    // height becomes the height of the questions.
    void ConstrueixFormulari(QWidget* parPanelPare, const tZ72Opcions& parOpcionsConstants = {});
    // Refreshes the button bar of the window for the focused question.
    void RefrescaBotonsSegonsPosicio();

    // The default report name: the class name without its first and last characters, then "01".
    QString NomInformeDerivat() const;
    // The answers of the questions as an option list; never changes the controls.
    tZ72Opcions ConstrueixOpcionsDialeg(QWidget* parPanelPare,
                                        const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes) const;
    // The same for a class name given (when no definition instance is at hand).
    static tZ72Opcions ConstrueixOpcionsDialeg(QWidget* parPanelPare,
                                               const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes,
                                               const QString& parNomClasse);

    // --- Saved answers ---
    // The identifier of this definition's saved answers: "IDDLG_" + class name without its first letter.
    QString IdentificadorConfiguracio() const;
    // Restores the saved answers of scopes 1 to 4 into the controls and the question records.
    void CarregaConfiguracioSiCal();
    // Saves the answers of scopes 1 to 4 (after a successful run).
    void GuardaConfiguracioSiCal();
    // Appends the element of one control to a settings document, creating it when parXML is empty.
    static void CreaDefinicioConfiguracio(std::unique_ptr<QDomDocument>& parXML, QWidget* parComponent);
    // Appends a single named value (an "edit" element) to a settings document.
    static void CreaDefinicioConfiguracio(std::unique_ptr<QDomDocument>& parXML, const QString& parIdentificador,
                                          const QString& parValor);
    // Restores one control from a settings document, leaving question records alone.
    static void CarregaDefinicioConfiguracioControl(QWidget* vControl, const QDomDocument& parXML);
    // The "text" of the "edit" element named parIdentificador; empty when there is none.
    static void CarregaDefinicioConfiguracioControl(const QString& parIdentificador, QString& parValor,
                                                    const QDomDocument& parXML);
};

// Builds the question controls on the panel and lays them out (parCrear true), or finds the
// existing controls and only lays them out again (parCrear false, after a visibility change).
// The panel's property "AmpladaPreguntes" is then the right edge of the questions placed at a
// column of their own (the second of a pair), 0 without any: the width the panel needs.
void ConstrueixControlsPreguntes(tZ72DialegDEF& parDef, QWidget* parPanelPare, bool parCrear,
                                 const tZ72Opcions& parOpcionsConstants = {});

// The readable summary of the chosen conditions (the answer "Condiciones").
void ComposaCondicions(QWidget* parPanelPare, const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes,
                       QString& parTexte);

// Whether a question holds a password (its name contains "password" or "contrasen", in any
// case): its edit masks the characters and its answer is never saved.
bool EsPreguntaContrasenya(const QString& parNom);

// The direct child of a question panel with that name, without regard to case; nullptr when
// there is none.
QWidget* BuscaFillPanell(QWidget* parPanell, const QString& parNom);

// The text a question shows for its default value: the working-date marker and dates as
// "dd/MM/yy", anything else unchanged.
QString DonaValorPredefinitExpandit(const QVariant& parValor);
