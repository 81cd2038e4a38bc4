// The correspondence window's bar: one row of buttons for its three pages. Each page says what
// the buttons show and whether they may be pressed, in the framework's table of bar entries, and
// a press goes to the page that is showing.
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Operacions.Correspondencia.Textos.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.FinestraCua.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QList>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString T(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool EsSupervisor() { return ExisteixGLOB() && GLOB().EsSupervisor(); }

// A hint from a language text (the part after its "|"), or the text given when it has none.
QString Hint(int parId, const char* parReserva)
{
    const QString hint = DonaHintIdioma(parId);
    return hint.trimmed().isEmpty() ? QString::fromUtf8(parReserva) : hint;
}

// A two-line button's caption and hint from a language text: "X$First#second" gives it the big
// letter X (its key) and its two lines. The button's text is the caption on one line.
void PosaCaption(tZ72Boto2Lin* parBoto, int parId, const char* parReserva)
{
    QString text = T(parId, parReserva);
    parBoto->AdaptaCaptioniGlyphSegonsLang(text);
    parBoto->setText(text.replace(u'#', u' '));
    parBoto->setToolTip(DonaHintIdioma(parId));
}

// The operation that opens the maintenance window of a table of the dictionary; 0 when none.
int OperacioManteniment(const QString& parTaula)
{
    tZ72DadesDeThread* ctx = Context();
    const int n = ctx && !parTaula.isEmpty() ? ctx->QuinaTaulaEs(parTaula) : -1;
    return n >= 0 ? int(ctx->Taules.at(size_t(n)).TagManteniment) : 0;
}

// One bar entry: shown or not, enabled or not, its picture (tCap: as it is) and text id (0: as it is).
void Posa(tModificacions& m, bool parVisible, bool parEnabled, tZ72TipusImatge parImatge = tCap, int parTag = 0)
{
    m.pVisible = parVisible;
    m.pEnabled = parEnabled;
    m.pTipusImatge = parImatge;
    m.pTag = parTag;
}

}  // namespace

tZ72PaginaTextosCorrespondencia* TZ72Correspondencia::PaginaTextos() const { return fTextos; }

tZ72PaginaEstatCorrespondencia* TZ72Correspondencia::PaginaEstat() const { return fEstat; }

void TZ72Correspondencia::PreparaModificacions(tModificacionsAFerAControls& m)
{
    for (tModificacions& e : m.Items)
        e = tModificacions();
    m[tBotoANT].pVisible = m[tBotoSIG].pVisible = false;
    m[tBotoF1].pVisible = false;
    QWidget* pagina = PageControl->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    const auto dins = [focus](QWidget* w) { return focus && w && (focus == w || w->isAncestorOf(focus)); };
    const bool serie = fEnvioEnSerie;
    if (pagina == TabTextos) {
        tZ72PaginaTextosCorrespondencia& p = *fTextos;
        const bool text = p.FilaTexte() >= 0;
        const bool arbre = p.TreeCarpetes->hasFocus();
        const bool cerca = p.Cerca().Activa();
        Posa(m[tBotoConfig], true, p.TextEditable(), tBoto_Redef_Txt, 5039);
        for (tControlsAModificar b : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
            Posa(m[b], false, false);
        Posa(m[tBotoF2], true, text, tBoto_F2_EMailFax, 5004);
        Posa(m[tBotoF3], true, true, cerca ? tBoto_F3_Desactivat : tBoto_F3, cerca ? 5006 : 5050);
        Posa(m[tBotoF4], true, text, tBoto_F4_Exportar);
        Posa(m[tBotoINS], true, arbre ? p.PotCrearSubcarpeta(p.DonaNodeSeleccionat()) : true, tBoto_INS_Referencia, 5011);
        Posa(m[tBotoSUP], true, arbre ? p.CarpetaEsborrable() : p.TextEsborrable(), tBoto_DEL, 5013);
        Posa(m[tBotoINI], true, false, tBoto_INI_Primer, 5014);
        Posa(m[tBotoFIN], true, text, tBoto_FIN_Impres, 5020);
        Posa(m[tBotoINT], true, text, tBoto_INT_Pantalla, 19231);
    } else if (pagina == TabEstat) {
        tZ72PaginaEstatCorrespondencia& p = *fEstat;
        const QString estat = p.EstatActual();
        const bool fila = p.IDActual() > 0 && !estat.isEmpty();
        const bool cerca = TZ72BuscaDinsDBGrid::EstaBuscantEdGlo(p.ReixaEstado);
        Posa(m[tBotoConfig], true, false, tBoto_Redef_Txt, 5039);
        Posa(m[tBoto2LinA], true, fila && PotReenviarEstat(estat));
        Posa(m[tBoto2LinB], true, fila && PotReenviarEstat(estat));
        Posa(m[tBoto2LinC], true, fila && PotCancellarEstat(estat));
        Posa(m[tBoto2LinD], true, true);
        Posa(m[tBotoF2], true, true, tboto_F2_Ordre, 5035);
        Posa(m[tBotoF3], true, true, cerca ? tBoto_F3_Desactivat : tBoto_F3, cerca ? 5006 : 5036);
        Posa(m[tBotoF4], true, true, tBoto_F4_Fitxa);
        Posa(m[tBotoINS], true, false, tBoto_INS_Referencia, 5011);
        Posa(m[tBotoSUP], true, EsSupervisor(), tBoto_DEL, 5013);
        Posa(m[tBotoINI], true, false, tBoto_INI_Primer, 5014);
        Posa(m[tBotoFIN], true, true, tBoto_FIN_Impres, 5020);
        Posa(m[tBotoINT], true, true, tBoto_INT_Pantalla, 19231);
    } else {
        tZ72DadesDeThread* ctx = Context();
        const bool empresa = ctx && ctx->ConnexioEmpresa().Connected();
        const bool f3 = ((dins(ENumero) || dins(EEmpresa)) && empresa) || dins(EMissatge) || dins(EAdjuntar) ||
                        dins(ENumGrup) || dins(ECondicions) || (dins(EEmail) && !ENumero->text().trimmed().isEmpty());
        Posa(m[tBotoConfig], true, false, tBoto_Redef_Txt, 5039);
        Posa(m[tBoto2LinA], true, true);
        Posa(m[tBoto2LinB], false, false);
        Posa(m[tBoto2LinC], false, false);
        Posa(m[tBoto2LinD], true, true);
        // F2: in the number, the recipient's record (the button is linked to its table's file);
        // in the message, the spelling check.
        if (dins(ENumero)) {
            const int manteniment = OperacioManteniment(TaulaDestinatari());
            Posa(m[tBotoF2], true, manteniment > 0, tBoto_F2, 5003);
            m[tBotoF2].pEnllac = manteniment;
        } else if (dins(EMissatge)) {
            Posa(m[tBotoF2], true, !EMissatge->isReadOnly(), tboto_F2_Corrector, 5046);
        } else {
            Posa(m[tBotoF2], true, false, tBoto_F2_EMailFax, 5004);
        }
        Posa(m[tBotoF3], true, f3, tBoto_F3, 5050);
        Posa(m[tBotoF4], true, false, tBoto_F4_Fitxa);
        Posa(m[tBotoINS], true, dins(EAdjuntar) && EAdjuntar->isEnabled(), tBoto_INS_Referencia, 5011);
        Posa(m[tBotoSUP], true, dins(BotoINT), tBoto_DEL, 5013);
        Posa(m[tBotoINI], true, true, tBoto_INI_Cancelar);
        Posa(m[tBotoFIN], true, true,
             !fFinArmat ? tBoto_FIN_Final
                        : serie ? (fTipus == teEMail ? tBoto_FIN_SerieEMail : tBoto_FIN_Carta)
                                : (fTipus == teEMail ? tBoto_FIN_eMail : tBoto_FIN_Impres),
             5018);
        Posa(m[tBotoINT], true, true, tBoto_INT_Pantalla, 19231);
        // Typing in the message or a text field must not press a two-line button by its letter.
        const bool text = dins(EMissatge) || qobject_cast<QLineEdit*>(focus);
        m[tBoto2LinA].pMostrarLletraGranABoto2Lin = m[tBoto2LinD].pMostrarLletraGranABoto2Lin = !text;
    }
    // Only the recipient's number links F2 to a file.
    if (m[tBotoF2].pEnllac <= 0)
        m[tBotoF2].pEnllac = 0;
}

void TZ72Correspondencia::RefrescaBotons()
{
    // A button disabled under the focus moves it, and the move asks for the bar again.
    if (!BotoESC || !PageControl || fRefrescantBotons)
        return;
    const QScopedValueRollback<bool> refrescant(fRefrescantBotons, true);
    tModificacionsAFerAControls m;
    PreparaModificacions(m);
    const std::pair<QWidget*, tControlsAModificar> botons[] = {
        {BotoConfig, tBotoConfig}, {Boto2LinA, tBoto2LinA}, {Boto2LinB, tBoto2LinB}, {Boto2LinC, tBoto2LinC},
        {Boto2LinD, tBoto2LinD},   {BotoF2, tBotoF2},       {BotoF3, tBotoF3},       {BotoF4, tBotoF4},
        {BotoINS, tBotoINS},       {BotoSUP, tBotoSUP},     {BotoINI, tBotoINI},     {BotoFIN, tBotoFIN},
        {BotoINT, tBotoINT},       {BotoESC, tBotoESC}};
    for (const auto& [boto, entrada] : botons)
        TZ72FinestraAmbBotonsF::fExecuta1PropietatSetPosicio(boto, m[entrada]);

    // The two-line captions and the page's own additions to the bar.
    QWidget* pagina = PageControl->currentWidget();
    const bool textos = pagina == TabTextos, estat = pagina == TabEstat, envios = pagina == TabEnvios;
    if (estat) {
        PosaCaption(Boto2LinA, 927, "E$Enviar#de nuevo");
        PosaCaption(Boto2LinB, 928, "R$Reutilizar");
        PosaCaption(Boto2LinC, 929, "C$Cancelar#envío");
        PosaCaption(Boto2LinD, fEnvioEnSerie ? 961 : 960, fEnvioEnSerie ? "I$Ver#individuales" : "S$Ver#en serie");
    } else {
        PosaCaption(Boto2LinA, 948, "E$E-mail /#Carta");
        PosaCaption(Boto2LinD, fEnvioEnSerie ? 930 : 931, fEnvioEnSerie ? "I$Envío#individual" : "S$Envío#en serie");
    }
    InfoImpre->setVisible(!estat);
    Boto2LinDetall->setVisible(!envios);
    PosaCaption(Boto2LinDetall, textos ? 908 : 962, textos ? "V$Ver#texto" : "V$Ver#envío");
    Boto2LinDetall->setEnabled(estat || m[tBotoF4].pEnabled);
    const bool zoom = estat && fEstat->PanelDetallEstat->isVisibleTo(fEstat);
    FerPetit->setVisible(zoom);
    FerGran->setVisible(zoom);
    BotoMembret->setVisible(!estat);
    BotoMembret->setEnabled(envios || (textos && fTextos->FilaTexte() >= 0));
    BotoMembret->setToolTip(envios && fTipus == teEMail ? Hint(5060, "Membrete del e-mail") : Hint(5059, "Membrete"));
    BotoConfigImpressora->setToolTip(Hint(96800, "Configurar impresora"));
    CollocaBarra();
}

// The bar along the bottom edge: the keys' group from the right, the page's group from the left;
// a hidden button takes no room, and the two-line buttons narrow (their captions wrap) to leave
// the keys' group clear on a small screen.
void TZ72Correspondencia::CollocaBarra()
{
    const int alt = 34;
    const int y = height() - alt - 6;
    int xr = width() - 8;
    for (QWidget* b : std::initializer_list<QWidget*>{BotoESC, BotoINT, BotoFIN, BotoINI, BotoSUP, BotoINS, BotoF4,
                                                      BotoF3, BotoF2}) {
        if (b->isHidden())
            continue;
        xr -= alt;
        b->setGeometry(xr, y, alt, alt);
        xr -= b == BotoINT || b == BotoINS ? 10 : 2;
    }
    const bool estat = PageControl->currentWidget() == TabEstat;
    // The printer set-up button: before the configuration button on "Estado", after it elsewhere.
    QList<QWidget*> esquerra = estat ? QList<QWidget*>{BotoConfigImpressora, BotoConfig, InfoImpre}
                                     : QList<QWidget*>{BotoConfig, BotoConfigImpressora, InfoImpre};
    if (!estat)
        esquerra << Boto2LinDetall;
    esquerra << Boto2LinA << Boto2LinB << Boto2LinC << Boto2LinD;
    if (estat)
        esquerra << Boto2LinDetall;
    esquerra << FerPetit << FerGran << BotoMembret;
    const auto ample = [&](QWidget* w) {
        if (w == BotoConfig || w == BotoConfigImpressora)
            return alt;
        return w == InfoImpre ? 170 : w == BotoMembret ? 44 : w == FerPetit || w == FerGran ? 28 : 0;
    };
    int fixe = 8, dobles = 0;
    for (QWidget* w : std::as_const(esquerra))
        if (!w->isHidden()) {
            fixe += ample(w) + 4;
            dobles += qobject_cast<tZ72Boto2Lin*>(w) ? 1 : 0;
        }
    const int doble = dobles ? std::clamp((xr - 8 - fixe) / dobles - 2, 64, 96) : 96;
    int x = 8;
    for (QWidget* w : std::as_const(esquerra)) {
        if (w->isHidden())
            continue;
        const bool dosLinies = qobject_cast<tZ72Boto2Lin*>(w) != nullptr;
        const int a = dosLinies ? doble : ample(w);
        w->setGeometry(x, y, a, alt);
        x += a + (dosLinies ? 2 : 4);
    }
}

void TZ72Correspondencia::PerPagina(const std::function<void()>& parTextos, const std::function<void()>& parEstat,
                                    const std::function<void()>& parEnvios)
{
    QWidget* pagina = PageControl->currentWidget();
    const std::function<void()>& accio = pagina == TabTextos ? parTextos : pagina == TabEstat ? parEstat : parEnvios;
    if (accio)
        accio();
}

void TZ72Correspondencia::BotoConfigClick() { PerPagina([this] { fTextos->EditaTexte(); }, {}, {}); }

void TZ72Correspondencia::BotoConfigImpressoraClick() { InfoImpre->DialegConfigImpressora(); }

void TZ72Correspondencia::BotoF2Click()
{
    // On the sending page the number's F2 is the button's link to the recipient's file, which the
    // main window opens on that number; the message's F2 checks its spelling.
    PerPagina([this] { fTextos->UsaTexte(); }, [this] { fEstat->BotoF2Click(); },
              [this] {
                  QWidget* focus = QApplication::focusWidget();
                  if (!focus || (focus != EMissatge && !EMissatge->isAncestorOf(focus)) || !ExisteixGLOB())
                      return;
                  GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, -3);
              });
}

void TZ72Correspondencia::BotoF3Click()
{
    PerPagina([this] { fTextos->BotoF3Click(); }, [this] { fEstat->BotoF3Click(); }, [this] { BotoF3ClickEnvios(); });
    RefrescaBotons();
}

void TZ72Correspondencia::BotoF4Click()
{
    PerPagina([this] { fTextos->ExportaTexte(); }, [this] { fEstat->BotoF4Click(); }, {});
}

void TZ72Correspondencia::BotoINSClick()
{
    PerPagina([this] { fTextos->TreeCarpetes->hasFocus() ? fTextos->NovaCarpeta() : fTextos->NouTexte(); }, {},
              [this] {
                  if (EAdjuntar->isEnabled())
                      BotoAdjuntClick();
              });
}

void TZ72Correspondencia::BotoSUPClick()
{
    PerPagina([this] { fTextos->TreeCarpetes->hasFocus() ? fTextos->BorraCarpeta() : fTextos->BorraTexte(); },
              [this] { fEstat->BotoSUPClick(); }, [this] { BotoINIClick(); });
}

void TZ72Correspondencia::Boto2LinBClick() { PerPagina({}, [this] { fEstat->Boto2LinBClick(); }, {}); }

void TZ72Correspondencia::Boto2LinCClick() { PerPagina({}, [this] { fEstat->Boto2LinCClick(); }, {}); }

void TZ72Correspondencia::Boto2LinDetallClick()
{
    PerPagina([this] { fTextos->CommutaDetall(); }, [this] { fEstat->CommutaDetall(); }, {});
    RefrescaBotons();
}

void TZ72Correspondencia::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* pagina = PageControl->currentWidget();
    const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (pagina == TabTextos && mods == Qt::NoModifier) {
        QTreeWidget* arbre = fTextos->TreeCarpetes;
        QTreeWidgetItem* node = fTextos->DonaNodeSeleccionat();
        // Enter in the tree goes to the preview button; elsewhere it presses it.
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && arbre->hasFocus() && BotoINT->isEnabled()) {
            BotoINT->setFocus();
            Key = 0;
            return;
        }
        if (Key == Qt::Key_Left && !arbre->hasFocus()) {
            arbre->setFocus();
            Key = 0;
            return;
        }
        if (Key == Qt::Key_Right && arbre->hasFocus() && node && node->childCount() == 0 && BotoINT->isEnabled()) {
            BotoINT->setFocus();
            Key = 0;
            return;
        }
    }
    if (pagina == TabEstat && (Key == Qt::Key_Plus || (Key == Qt::Key_Minus && !(mods & Qt::ShiftModifier)))) {
        QToolButton* b = Key == Qt::Key_Plus ? FerGran : FerPetit;
        if (!b->isHidden()) {
            b->click();
            Key = 0;
            return;
        }
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

void TZ72Correspondencia::ObraTaules()
{
    // Opened to write (from a record, a list, a backup): the sending page stays.
    if (Opcions.fBuscaValorOpcio(QStringLiteral("pestaña")).toString().trimmed().toLower() == QLatin1String("envios"))
        return;
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || !ctx->ObraBDCorrespondencia())
        return;
    const std::optional<QString> serie =
        SerieEnviamentsAtencio(ctx->ConnexioCorrespondencia(), AbastEnviamentsUsuari(ctx));
    if (!serie)
        return;
    // Sendings the user has to look at: "Estado" in the mode of the first (single ones first).
    PageControl->setCurrentWidget(TabEstat);
    if (*serie == QLatin1String("S"))
        CanviaEnvioEnSerie(true);
    if (fEstat->PanelDetallEstat->isVisibleTo(fEstat))
        fEstat->MostraDetallEnviament();
    ComprovaCorreuPendent();
}
