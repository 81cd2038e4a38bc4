#pragma once
#include "Z72.Controls.Base.h"

#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <optional>

// The shared button images, one per kind, in this order.
enum tZ72TipusImatge {
    tCap, tBotoAnterior, tBotoSiguiente, tBotoAmunt, tBotoAvall, tBoto_DEL, tBoto_ESC_Salir,
    tBoto_ESC_SalirEnfocat, tBoto_F1, tBoto_F2, tBoto_F2_EMailFax, tboto_F2_Ordre, tboto_F2_Corrector,
    tBoto_F3, tBoto_F3_Desactivat, tBoto_F4, tBoto_F4_Exportar, tBoto_F4_Fitxa, tBoto_F4_Manteniment,
    tBoto_F4_Proces, tBoto_F4_GrupoBusca, tBoto_F4_CancelaGrupoBusca, tBoto_FIN_Carta, tBoto_FIN_eMail,
    tBoto_FIN_Fax, tBoto_FIN_Final, tBoto_FIN_Gravar, tBoto_FIN_PresentarAEAT, tBoto_FIN_Impres,
    tBoto_FIN_SerieFax, tBoto_FIN_SerieEMail, tBoto_FIN_Ultim, tBoto_INI_Cancelar_Camp, tBoto_INI_Cancelar,
    tBoto_INI_Modificar, tBoto_INI_Primer, tBoto_INI_Rectificar, tBoto_INS_Copiar, tBoto_INS_Pegar,
    tBoto_INS_Rectificar, tBoto_INS_Referencia, tBoto_INT_Aceptar, tBoto_INT_AceptarEnfocat, tBoto_INT_Envia,
    tBoto_INT_EnviaEnfocat, tBoto_INT_Gravar, tBoto_INT_GravarEnfocat, tBoto_INT_Imprimir,
    tBoto_INT_ImprimirEnfocat, tBoto_INT_Pantalla, tBoto_INT_PantallaEnfocat, tBotoLlarg_Imprimir,
    tBotoLlarg_Reintentar, tBotoLlarg_Cancelar, tBotoLlarg_Aceptar, tBotoPreview_Amplada, tBotoPreview_Anterior,
    tBotoPreview_Config, tBotoPreview_FGran, tBotoPreview_FPetit, tBotoPreview_Plana, tBotoPreview_Primer,
    tBotoPreview_Real, tBotoPreview_Seguent, tBotoPreview_Ultim, tBoto_Catala, tBoto_Espanyol, tBoto_Angles,
    tBoto_ID4, tBoto_ID5, tBoto_ID6, tBoto_ConfigReixa, tBoto_Pautat, tBoto_PautatBlanc, tBoto_Membret,
    tBoto_MembretBlanc, tBoto_Redef_Doc, tBoto_Redef_Txt, tBoto_Redef_Grafic, tBoto_Asterisc, tBoto_CampsExtra,
    tBoto_Filtre, tBoto_Filtre_Desactivat, tBotoSigneMes, tBotoSigneMenys, tBotoSubstituir, tImatge_Buscar,
    tImatge_Referencia, tImatge_C_Afegits, tImatge_AvPag, tImatge_RePag, tImatge_Espai, tImatge_Asterisc,
    tTecla_F1, tTecla_F1_Desactivat, tTecla_F2, tTecla_F2_Desactivat, tTecla_F3, tTecla_F3_Desactivat,
    tTecla_F4, tTecla_F4_Desactivat, tTecla_F5, tTecla_F5_Desactivat, tTecla_F6, tTecla_F6_Desactivat,
    tTecla_F7, tTecla_F7_Desactivat, tTecla_F8, tTecla_F8_Desactivat, tTecla_F9, tTecla_F9_Desactivat,
    tTecla_F10, tTecla_F10_Desactivat, tTecla_F11, tTecla_F11_Desactivat, tTecla_F12, tTecla_F12_Desactivat,
    tTecla_INS, tTecla_INS_Desactivat, tTecla_SUP, tTecla_SUP_Desactivat, tTecla_INI, tTecla_INI_Desactivat,
    tTecla_FIN, tTecla_FIN_Desactivat, tTecla_INT, tTecla_INT_Desactivat, tTecla_ESC, tTecla_ESC_Desactivat
};
constexpr int NumTipusImatge = tTecla_ESC_Desactivat + 1;

// The resource name behind a kind ("" for tCap).
QString NomRecursImatge(tZ72TipusImatge tipus);
// The disabled variant of a key picture (the next kind), the kind itself otherwise.
tZ72TipusImatge DonaImatgeDesactivada(tZ72TipusImatge tipus);

// Whether high-colour ("X" + name) images may be used: not when an argument is "/COLOR16".
bool ImatgesAltColorPermeses(const QStringList& arguments);
// The resource path of a named image: ":/z72ico/X" + name when high colour is allowed and the
// icon set holds it, else ":/z72ico/" + name.
QString DonaModulImatge(const QString& nom, bool altColor);
// A named image: from the icon set, reduced to the 16 standard colours when only the high-colour
// picture exists and high colour is not allowed, else drawn simply by code.
QPixmap CarregaBitmapRecurs(const QString& nom, bool altColor = true);

// The shared table, loaded on first use (the command line is looked at only while the global
// state does not exist yet) and freed by AlliberaImatgesBotons.
void CarregaImatgesBotons(const QStringList& arguments);
void AlliberaImatgesBotons();
const QPixmap& DonaImatgeBoto(tZ72TipusImatge tipus);

// Access-rights check for an operation: the user's level other than none, or nothing when the
// rights cannot be asked (no rights object yet, or a failed query).
using tZ72ConsultaAcces = std::function<std::optional<bool>(int operacio)>;
void SetConsultaAccesOperacio(tZ72ConsultaAcces consulta);

enum tZ72SpeedButtonTipusBoto {
    tZ72Indefinit, tZ72Config, tZ72TSB_F1, tZ72TSB_F2, tZ72TSB_F3, tZ72TSB_F4, tZ72TSB_F5, tZ72TSB_F6,
    tZ72TSB_F7, tZ72TSB_F8, tZ72TSB_F9, tZ72TSB_F10, tZ72TSB_F11, tZ72TSB_F12, tZ72TSB_Anterior,
    tZ72TSB_Seguent, tZ72TSB_Amunt, tZ72TSB_Avall, tZ72TSB_INS, tZ72TSB_SUP, tZ72TSB_INI, tZ72TSB_FIN,
    tZ72TSB_INT, tZ72TSB_ESC
};

// Square function-key button of button bars: shows its key's picture and fires with that key.
class tZ72SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit tZ72SpeedButton(QWidget* parent = nullptr);

    tZ72SpeedButtonTipusBoto TipusBoto() const { return fTipusBoto; }
    void SetTipusBoto(tZ72SpeedButtonTipusBoto valor);
    tZ72TipusImatge TipusImatge() const { return fTipusImatge; }
    void SetTipusImatge(tZ72TipusImatge valor);
    int TagNumEnllac() const { return fTagNumEnllac; }
    void SetTagNumEnllac(int valor) { fTagNumEnllac = valor; }
    // The function key as a Qt key (0 when the accelerator is off or the kind has none).
    int VK_TeclaAcceleradora() const;
    // The key picture of the kind (tCap when none).
    tZ72TipusImatge ImatgeTecla() const;
    void SetTenirEnComptaAccelerador(bool valor);
    void SetPotPendreMidaEspecial(bool valor);
    // Asks the lookup of F3BuscarATaula; true when it answered 1.
    bool FerCerca();

    int F3BuscarATaula = 0;
    bool MostrarF2aFinestraCerca = false;
    // Lookup (table, show search window) -> 1 when a value was chosen; run-operation (code);
    // help for the focused control. The main window fills them.
    std::function<int(int taula, int mostrarFinestra)> OnDemanaCerca;
    std::function<void(int operacio)> OnExecutaOperacio;
    std::function<void(QWidget* control)> OnMostraAjuda;
    // The program's help for the F1 buttons that have no handler of their own.
    static std::function<void(QWidget* control)> OnMostraAjudaPrograma;
    // The program's runner of the file an F2 button is linked to, for the buttons that have no
    // handler of their own (an F4 link is run by its window's own F4 handler).
    static std::function<void(int operacio)> OnExecutaOperacioPrograma;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void actualitzaDrecera();
    void despresDeClick();

    tZ72SpeedButtonTipusBoto fTipusBoto = tZ72TSB_F1;
    tZ72TipusImatge fTipusImatge = tCap;
    int fTagNumEnllac = 0;
    bool fPotPendreMidaEspecial = false;
    bool fTenirEnComptaAccelerador = true;
};

enum tZ72ButtonTipusBoto { tZ72TB_INT, tZ72TB_ESC, tZ72TB_Cap };

// Square accept/cancel push button showing the Enter or Escape key picture; always 34 x 34.
class tZ72Button : public QPushButton {
    Q_OBJECT
public:
    explicit tZ72Button(QWidget* parent = nullptr);

    tZ72ButtonTipusBoto TipusBoto() const { return fTipusBoto; }
    void SetTipusBoto(tZ72ButtonTipusBoto valor);
    tZ72TipusImatge TipusImatge() const { return fTipusImatge; }
    void SetTipusImatge(tZ72TipusImatge valor);
    // Takes the focus; a failure is ignored outside the development environment.
    void SetFocus();

    // Arrows reach the button when true; otherwise they move between fields.
    bool WantArrows = true;
    bool WantAllKeys = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    tZ72ButtonTipusBoto fTipusBoto = tZ72TB_ESC;
    tZ72TipusImatge fTipusImatge = tCap;
};

enum tZ72ButtonTipusBotoLlarg {
    tZ72TSBLL_Si, tZ72TSBLL_No, tZ72TSBLL_Cancelar, tZ72TSBLL_Aceptar, tZ72TSBLL_Ignorar,
    tZ72TSBLL_Reintentar, tZ72TSBLL_Imprimir
};

// Long dialog button with a standard caption (by language text id), result and picture.
class tZ72BotoLlarg : public QPushButton, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72BotoLlarg(QWidget* parent = nullptr);

    tZ72ButtonTipusBotoLlarg TipusBoto() const { return fTipusBoto; }
    void SetTipusBoto(tZ72ButtonTipusBotoLlarg valor);
    // The dialog's result for this kind (ModalResult of Z72.Util.Hooks.h; mrNone for printing).
    int ModalResult() const;

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

    bool WantArrows = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    tZ72ButtonTipusBotoLlarg fTipusBoto = tZ72TSBLL_Cancelar;
};

enum tZ72Boto2LinGlyphEspecial {
    tb2lg_Cap, tb2lg_RePag, tb2lg_AvPag, tb2lg_Espai, tb2lg_Asterisc, tb2lg_Reintentar, tb2lg_Ignorar,
    tb2lg_Aceptar, tb2lg_Si, tb2lg_Cancelar, tb2lg_No, tb2lg_Mes, tb2lg_Menys
};

// Two-line button of button bars and touch screens, with a big letter or a special glyph;
// enabled only when the user may run the operation in its Tag.
class tZ72Boto2Lin : public QToolButton, public tZ72ControlIdioma {
    Q_OBJECT
public:
    explicit tZ72Boto2Lin(QWidget* parent = nullptr);

    QString Caption2Lin() const { return FCaption2Lin; }
    void SetCaption2Lin(const QString& valor);
    // Where a one-line caption too wide for the button breaks into two lines (a space near the
    // middle); -1 when it fits or has no space.
    int TallCaption(const QString& text, QRect rect) const;
    QString CaptionLlGran() const { return FCaptionLlGran; }
    void SetCaptionLlGran(const QString& valor);
    TColor ColorLlGran() const { return FColorLlGran; }
    void SetColorLlGran(TColor valor);
    tZ72Boto2LinGlyphEspecial GlyphEspecial() const { return FGlyphEspecial; }
    void SetGlyphEspecial(tZ72Boto2LinGlyphEspecial valor);
    bool MostrarLletraGran() const { return fMostrarLletraGran; }
    void SetMostrarLletraGran(bool valor);
    bool TresPuntsSotaCaptionLlGran() const { return FTresPuntsSotaCaptionLlGran; }
    void SetTresPuntsSotaCaptionLlGran(bool valor);
    bool EnabledAmbAcces() const { return isEnabled(); }
    void SetEnabledAmbAcces(bool valor);
    // Takes "CODE$text" from the language texts: the code chooses a glyph or the big letter.
    void AdaptaCaptioniGlyphSegonsLang(QString& text);

    void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) override;

    QString Idioma1, Idioma2;
    bool EstaDinsTPT = false;
    int Margin = 4;
    int Spacing = 4;
    // When set it replaces the button's own painting.
    std::function<void(tZ72Boto2Lin*, QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PintaLletraGran(QPainter& canvas, const QString& text, bool destacat, QRect rect);
    void PintaLiniaCaption(QPainter& canvas, const QString& text, QRect rect);

    QString FCaption2Lin;
    QString FCaptionLlGran;
    bool FTresPuntsSotaCaptionLlGran = false;
    TColor FColorLlGran;
    bool fMostrarLletraGran = true;
    tZ72Boto2LinGlyphEspecial FGlyphEspecial = tb2lg_Cap;
};
