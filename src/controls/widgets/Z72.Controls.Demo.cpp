/*
 * Builds a tabbed window in a single constructor, so that the controls can be tried by hand on
 * fixed sample data. The first tab is filled here with three framed groups placed at absolute
 * coordinates, and the other seven come from page builder functions. Pages are made without a
 * parent and pass to the tab widget when they are added. The one thing kept after construction is
 * the pointer to the amount field, which the calculator button reads and then rewrites.
 */
#include "Z72.Controls.Demo.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calculadora.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DemoCalendari.h"
#include "Z72.Controls.DemoDBGrid.h"
#include "Z72.Controls.DemoPanells.h"
#include "Z72.Controls.DemoPreg.h"
#include "Z72.Controls.DemoReixes.h"
#include "Z72.Controls.DemoRTF.h"
#include "Z72.Controls.DemoSuport.h"
#include "Z72.Controls.DemoUnitats.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Util.Text.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One labelled typed edit in the fields frame.
tZ72Edit* camp(QWidget* pare, int fila, const QString& titol, tZ72TipusDada tipus, const QString& valor,
               int amplada = 150, int decimals = 0)
{
    // Rows are 28 pixels apart below a 24 pixel heading: row 3 gives y = 108, with its label at
    // 112 so that the text lines up with the 23 pixel edit.
    const int y = 24 + fila * 28;
    EtiquetaDemo(pare, titol, 10, y + 4);
    auto* e = new tZ72Edit(pare);
    // Type and decimals are in place before the value is loaded further down, so the text goes
    // into an edit that already knows its kind.
    e->SetTipus(tipus);
    e->LongitudDecimals = decimals;
    e->setGeometry(130, y, amplada, 23);
    // An empty value leaves the edit exactly as constructed; the search field relies on this.
    if (!valor.isEmpty())
        e->SetTextSenseFormat(valor);
    return e;
}

}  // namespace

TZ72ControlsDemoF::TZ72ControlsDemoF(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("QUORVA - controles"));
    auto* pestanyes = new QTabWidget(this);
    pestanyes->setObjectName(QStringLiteral("pestanyesDemo"));
    auto* disposicio = new QVBoxLayout(this);
    disposicio->setContentsMargins(4, 4, 4, 4);
    disposicio->addWidget(pestanyes);
    auto* basics = new QWidget;
    // The frames have fixed positions and no layout, so the page has no useful size hint of its
    // own. The frames reach x = 750 (400 + 350) and y = 550 (400 + 150); the minimum leaves 10
    // pixels beyond both and must grow with them.
    basics->setMinimumSize(760, 560);
    pestanyes->addTab(basics, QStringLiteral("Básicos"));
    pestanyes->addTab(CreaPaginaDemoCalendari(nullptr), QStringLiteral("Calendario"));
    pestanyes->addTab(CreaPaginaDemoPanells(nullptr), QStringLiteral("Paneles y plano"));
    pestanyes->addTab(CreaPaginaDemoUnitats(nullptr), QStringLiteral("Unidades y carpetas"));
    pestanyes->addTab(CreaPaginaDemoReixes(nullptr), QStringLiteral("Rejilla"));
    pestanyes->addTab(CreaPaginaDemoDBGrid(nullptr), QStringLiteral("Rejilla de datos"));
    pestanyes->addTab(CreaPaginaDemoPreg(nullptr), QStringLiteral("Preguntas"));
    pestanyes->addTab(CreaPaginaDemoRTF(nullptr), QStringLiteral("Texto enriquecido"));

    // Typed edits of every kind, and the combo boxes.
    auto* campos = MarcDemo(basics, QStringLiteral("Campos"), kColorDemoBlau, QRect(10, 10, 380, 380));
    camp(campos, 0, QStringLiteral("Texto"), tCaracter, QStringLiteral("Mesa 12"), 200);
    camp(campos, 1, QStringLiteral("Número"), tNumeric, QStringLiteral("-1250"));
    camp(campos, 2, QStringLiteral("Número positivo"), tNumericPositiu, QStringLiteral("48"));
    // The only field with decimals, and the only one whose pointer is kept. It has to be assigned
    // before the calculator button can be clicked, since the handler uses it without a null test.
    fEditImport = camp(campos, 3, QStringLiteral("Importe"), tMoneda, QStringLiteral("1234,5"), 150, 2);
    camp(campos, 4, QStringLiteral("Subcuenta"), tSubcompte, QStringLiteral("43000001"));
    camp(campos, 5, QStringLiteral("Fecha"), tData, QStringLiteral("13/12/2026"));
    camp(campos, 6, QStringLiteral("Hora"), tHora, QStringLiteral("21:30"));
    camp(campos, 7, QStringLiteral("Fecha y hora"), tDataHora, QStringLiteral("13/12/2026 21:30"), 200);
    // Despite its name this is a single typed edit like the others, left empty and given a
    // different inner button.
    auto* memo = camp(campos, 8, QStringLiteral("Buscar"), tCaracter, QString(), 200);
    memo->SetTipusBoto(TbVerificar);

    // Rows 9 and 10 hold combos, which camp() cannot make, so its formula is repeated by hand: row
    // 9 is at 24 + 252 = 276 and row 10 at 304. A change to the row height in camp() has to be
    // made here too.
    EtiquetaDemo(campos, QStringLiteral("Forma de pago"), 10, 24 + 9 * 28 + 4);
    auto* combo = new tZ72ComboBox(campos);
    combo->SetItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("Transferencia")});
    // The stored codes run parallel to the captions, so both lists need the same length and order.
    // The code "T" set next is second here, in the place of "Tarjeta".
    combo->SetItemsFitxer({QStringLiteral("E"), QStringLiteral("T"), QStringLiteral("B")});
    combo->SetValorFitxer(QStringLiteral("T"));
    combo->setGeometry(130, 24 + 9 * 28, 150, 23);

    EtiquetaDemo(campos, QStringLiteral("Zona"), 10, 24 + 10 * 28 + 4);
    auto* editCombo = new tZ72EditCombo(campos);
    editCombo->SetItems({QStringLiteral("Comedor"), QStringLiteral("Terraza"), QStringLiteral("Barra")});
    editCombo->SetItemsFitxer({QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("B")});
    // This combo is set by position instead of by code: index 1, counted from 0, is "Terraza",
    // whose code is "T".
    editCombo->SetItemIndex(1);
    editCombo->setGeometry(130, 24 + 10 * 28, 150, 23);

    // Options, labels and the bevel.
    auto* opcions = MarcDemo(basics, QStringLiteral("Opciones"), kColorDemoVerd, QRect(400, 10, 350, 380));
    auto* radio = new tZ72RadioGroup(opcions);
    radio->SetCaption(QStringLiteral("Tarifa"));
    radio->SetColumns(2);
    radio->SetItems({QStringLiteral("General"), QStringLiteral("Terraza"), QStringLiteral("Socios"),
                     QStringLiteral("Empleados")});
    radio->SetItemIndex(0);
    radio->setGeometry(10, 24, 250, 90);
    // Called last, once the caption, columns, items and geometry it may depend on are all set.
    radio->AjustaMidesObjecte();

    auto* check = new tZ72CheckBox(opcions);
    check->SetCaption(QStringLiteral("Imprimir ticket al cobrar"));
    check->SetChecked(true);
    check->move(10, 150);
    // The box is only moved, not given a size; the width is adjusted after the caption is known.
    check->AjustaAmplada();
    auto* check2 = new tZ72CheckBox(opcions);
    check2->SetCaption(QStringLiteral("Cliente habitual"));
    check2->SetCheckBoxType(cbCross);
    check2->move(10, 178);
    check2->AjustaAmplada();

    auto* bevel = new tZ72Bevel(opcions);
    // The label that follows is a sibling of the bevel, not its child. Qt stacks later siblings on
    // top, so creating the bevel first keeps the text in front of it.
    bevel->setGeometry(10, 215, 270, 100);
    EtiquetaDemo(opcions, QStringLiteral("Dentro de un bisel"), 30, 240);
    auto* vertical = new tZ72Label(opcions);
    // Automatic sizing is turned off and a tall 30 x 100 box is given by hand to hold the turned
    // text.
    vertical->SetAutoSize(false);
    vertical->SetOrientacio(900);
    vertical->SetCaption(QStringLiteral("Vertical"));
    vertical->setGeometry(295, 215, 30, 100);

    // Buttons with the shared images.
    auto* botons = MarcDemo(basics, QStringLiteral("Botones"), kColorDemoGranat, QRect(10, 400, 740, 150));
    // Button kinds and images are parallel arrays of seven entries, joined by index in the loop
    // below. Adding a button means extending both and the loop's literal 7.
    const tZ72SpeedButtonTipusBoto tecles[] = {tZ72TSB_F1, tZ72TSB_F2, tZ72TSB_F3, tZ72TSB_F4, tZ72TSB_INS,
                                               tZ72TSB_SUP, tZ72Config};
    const tZ72TipusImatge imatges[] = {tBoto_F1, tBoto_FIN_Gravar, tBoto_F3, tBoto_F4_Fitxa, tBoto_INS_Copiar,
                                       tBoto_DEL, tBoto_ConfigReixa};
    for (int i = 0; i < 7; ++i) {
        auto* b = new tZ72SpeedButton(botons);
        b->SetTipusBoto(tecles[i]);
        b->SetTipusImatge(imatges[i]);
        b->SetTenirEnComptaAccelerador(false);
        b->move(10 + i * 38, 24);
        // One button is disabled to show that state; index 5 is the tZ72TSB_SUP one with the
        // delete image.
        if (i == 5)
            b->setEnabled(false);
    }
    auto* acceptar = new tZ72Button(botons);
    acceptar->SetTipusBoto(tZ72TB_INT);
    acceptar->SetTipusImatge(tBoto_INT_Aceptar);
    // Continues the row by hand: the seven buttons start at 10 to 238 in steps of 38, and these
    // two stand at 290 and 328, before the long buttons at 380.
    acceptar->move(290, 24);
    auto* cancelar = new tZ72Button(botons);
    cancelar->SetTipusBoto(tZ72TB_ESC);
    cancelar->SetTipusImatge(tBoto_ESC_Salir);
    cancelar->move(328, 24);

    const tZ72ButtonTipusBotoLlarg llargs[] = {tZ72TSBLL_Aceptar, tZ72TSBLL_Cancelar, tZ72TSBLL_Reintentar};
    for (int i = 0; i < 3; ++i) {
        auto* b = new tZ72BotoLlarg(botons);
        b->SetTipusBoto(llargs[i]);
        b->move(380 + i * 110, 24);
    }

    const char* const textos[] = {"A$Alta#Cliente", "B$Baja#Cliente", "SP$Espacio", "AVPAG$Página#siguiente",
                                  "+$Más", "C$Calculadora"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new tZ72Boto2Lin(botons);
        // The texts hold accented letters in UTF-8 source literals, hence the explicit decoding.
        QString text = QString::fromUtf8(textos[i]);
        b->AdaptaCaptioniGlyphSegonsLang(text);
        // A step of 118 with a width of 110 leaves 8 pixels between buttons. The sixth ends at 600
        // + 110 = 710, inside the 740 pixel frame.
        b->setGeometry(10 + i * 118, 80, 110, 34);
        if (i == 1)
            b->setEnabled(false);
        if (i == 5) {
            // The form is the connection's context object, so Qt drops the handler when the form
            // is destroyed and the captured pointer is not used afterwards.
            connect(b, &QToolButton::clicked, this, [this] {
                const Money valor = TZ72Calculadora::MostraCalculadora(2, QStringLiteral("€"),
                                                                       fEditImport->TextAsCurrency());
                // Whatever the calculator returns replaces the field's text; the result is not
                // compared with the earlier amount.
                fEditImport->SetTextSenseFormat(MonedaAText(valor));
            });
        }
    }
}
