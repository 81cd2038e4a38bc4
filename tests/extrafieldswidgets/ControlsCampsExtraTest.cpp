// The controls of an extra tab: kinds and sizes by item, items whose field is missing, the
// keyboard order with frames, the observations memo giving way to an extra tab; and the line
// extra-field dialog over a memory table of one and of three documents.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDomDocument>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Wraps a body in the root element and version that the layouts of these tests share. The body
// goes in as raw bytes, without escaping, so it must be well-formed XML in itself, and accented
// text keeps the encoding of the source.
QByteArray Document(const char* cos)
{
    return QByteArray("<c_extra><VERSION>000001</VERSION>") + cos + "</c_extra>";
}

// Builds a model straight from XML, with no window behind it. The parsed document is a local that
// dies on return, so the pointer handed to the constructor is good only while the model is being
// built.
std::shared_ptr<tZ72cExtraControls> Model(const QByteArray& xml, int pestanyes = 3, int ample = 0, int alt = 0,
                                          const char* taula = "KDCLI")
{
    QDomDocument doc;
    doc.setContent(xml);
    return std::make_shared<tZ72cExtraControls>(nullptr, taula, pestanyes, ample, alt, &doc);
}

// A scroll box of the given size holding the first tab of the model.
struct Caixa {
    // Area and interior get the same size, and QScrollArea by default leaves its widget's size
    // alone, so tests can work out expected widths and heights from these two numbers. setWidget
    // hands the interior over to the scroll area, which deletes it.
    explicit Caixa(tZ72cExtraControlScrollbox* p, int ample = 400, int alt = 300)
    {
        scroll.setGeometry(0, 0, ample, alt);
        auto* interior = new QWidget();
        interior->resize(ample, alt);
        scroll.setWidget(interior);
        // This pointer is how the builder reaches the box: ConstrueixControlsCampsExtra receives
        // the tab but no widget. A Caixa must therefore exist before the controls are built.
        p->fPtrControl = &scroll;
    }
    QWidget* Interior() { return scroll.widget(); }
    QScrollArea scroll;
};

class ControlsCampsExtra : public ::testing::Test {
protected:
    // Declared before glob, so it is constructed first and destroyed last: the temporary
    // installation folder is there for as long as the instance is.
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

TEST_F(ControlsCampsExtra, ItemsBecomeTheirControls)
{
    // The sheet's items are later addressed by position: label 0, NOTA 1, ZONA 2, alta 3, FALTA 4,
    // DETALLE 5, frame 6. FALTA has no entry in the field list, and alta is written in lower case
    // against ALTA there.
    auto m = Model(Document(
        "<estructuraBD>"
        "<defcampo><nombre>NOTA</nombre><tipo>A</tipo><longitud>12</longitud></defcampo>"
        "<defcampo><nombre>ZONA</nombre><tipo>A</tipo><longitud>2</longitud></defcampo>"
        "<defcampo><nombre>ALTA</nombre><tipo>F</tipo><longitud>1</longitud></defcampo>"
        "<defcampo><nombre>DETALLE</nombre><tipo>M</tipo><longitud>1</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>Datos</nombre>"
        "<etiqueta><x>10</x><y>12</y><texto>Nota</texto></etiqueta>"
        "<editor><x>150</x><y>10</y><campo>NOTA</campo></editor>"
        "<editor><x>150</x><y>40</y><campo>ZONA</campo><Valores><item><valor>N</valor><texto>Norte</texto></item>"
        "<item><valor>S</valor><texto>Sur</texto></item></Valores></editor>"
        "<editor><x>150</x><y>70</y><campo>alta</campo></editor>"
        "<editor><x>150</x><y>100</y><campo>FALTA</campo></editor>"
        "<memo><x>10</x><y>130</y><campo>DETALLE</campo></memo>"
        "<marco><x>5</x><y>5</y><texto>Marco</texto></marco>"
        "</hoja>"));
    tZ72cExtraControlScrollbox* p = m->Pestanyes().front();
    const QList<tZ72cExtraControl*> items = p->Items();
    ASSERT_EQ(items.size(), 7);
    Caixa caixa(p);
    ConstrueixControlsCampsExtra(mceExecucio, p, m->EstructuraBD);
    QWidget* in = caixa.Interior();

    auto* nota = in->findChild<tZ72Edit*>("CAMPO_EXTRA_NOTA");
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(nota->CampTaula, "NOTA");
    EXPECT_EQ(nota->MaxLength(), 12);
    EXPECT_EQ(nota->pos(), QPoint(150, 10));
    auto* zona = in->findChild<tZ72cExtraComboDisseny*>("CAMPO_EXTRA_ZONA");
    ASSERT_NE(zona, nullptr) << "a value list is a drop-down list at run time";
    EXPECT_EQ(zona->Items(), QStringList({"Norte", "Sur"}));
    // Shown texts and stored values are two lists matched by index: Norte at 0 goes with N, Sur at
    // 1 with S.
    EXPECT_EQ(zona->ItemsFitxer(), QStringList({"N", "S"}));
    // The field is found without regard to case.
    auto* alta = in->findChild<tZ72Edit*>("CAMPO_EXTRA_alta");
    ASSERT_NE(alta, nullptr);
    EXPECT_EQ(alta->Tipus(), tData);
    // A field the list lacks gets no control, and its item stays in the shared model.
    EXPECT_EQ(in->findChild<QWidget*>("CAMPO_EXTRA_FALTA"), nullptr);
    EXPECT_EQ(p->Items().size(), 7);
    EXPECT_TRUE(items[4]->fPtrControl.isNull());
    // A memo without a width fills the box less its left and 17; without a height, to 12 above the bottom.
    auto* memo = in->findChild<tZ72Memo*>("CAMPO_EXTRA_DETALLE");
    ASSERT_NE(memo, nullptr);
    // In the box of 400 by 300, a memo placed at (10, 130) comes out 373 wide and 158 high.
    EXPECT_EQ(memo->width(), 400 - 10 - 17);
    EXPECT_EQ(memo->height(), 300 - 130 - 12);
    // A frame with no size comes out 65 by 65, and its item takes that size.
    auto* marc = in->findChild<tZ72MarcCampsExtra*>();
    ASSERT_NE(marc, nullptr);
    EXPECT_EQ(marc->size(), QSize(65, 65));
    auto* item = dynamic_cast<tZ72cExtraControlMarc*>(items[6]);
    EXPECT_EQ(item->Amplada, 65);
    EXPECT_EQ(item->Alcada, 65);

    // Built again, the same controls; the design mode shows plain, unbound edits.
    ConstrueixControlsCampsExtra(mceDisseny, p, m->EstructuraBD);
    EXPECT_EQ(in->findChildren<tZ72cExtraComboDisseny*>().size(), 0);
    auto* zonaDisseny = in->findChild<tZ72Edit*>("CAMPO_EXTRA_ZONA");
    ASSERT_NE(zonaDisseny, nullptr);
    EXPECT_TRUE(zonaDisseny->CampTaula.isEmpty());
    // The three edits are NOTA, ZONA and alta; FALTA still has none. Leftovers of the first build
    // would raise the count. Pointers taken before the second build, such as nota and zona, must
    // not be used from here on.
    EXPECT_EQ(in->findChildren<tZ72Edit*>().size(), 3);

    // The controls go with their box: the model keeps no pointer to them.
    caixa.Interior()->deleteLater();
    // takeWidget gives the interior back to the caller, who deletes it at once. The QObject
    // destructor drops the deferred deletion still queued for it, so it is not deleted twice.
    delete caixa.scroll.takeWidget();
    for (tZ72cExtraControl* c : p->Items())
        EXPECT_TRUE(c->fPtrControl.isNull());
}

TEST_F(ControlsCampsExtra, KeyboardOrderFollowsPositionsAndFrames)
{
    // A and B share y 10, so x decides between them. The frame starts at y 100, above the label's
    // 105, and would come first if its top edge counted; with its title line at 109 it follows the
    // label. C and D lie within its 150 by 100 area.
    auto m = Model(Document(
        "<estructuraBD>"
        "<defcampo><nombre>B</nombre><tipo>A</tipo><longitud>5</longitud></defcampo>"
        "<defcampo><nombre>A</nombre><tipo>A</tipo><longitud>5</longitud></defcampo>"
        "<defcampo><nombre>C</nombre><tipo>A</tipo><longitud>5</longitud></defcampo>"
        "<defcampo><nombre>D</nombre><tipo>A</tipo><longitud>5</longitud></defcampo>"
        "</estructuraBD><hoja><nombre>T</nombre>"
        "<etiqueta><x>300</x><y>105</y><texto>fuera</texto></etiqueta>"
        // Found first, but to the right: it comes second.
        "<editor><x>200</x><y>10</y><campo>B</campo></editor>"
        "<editor><x>10</x><y>10</y><campo>A</campo></editor>"
        "<editor><x>20</x><y>130</y><campo>C</campo></editor>"
        "<editor><x>20</x><y>160</y><campo>D</campo></editor>"
        // Its title line is at 109, after the label at 105; it brings the edits inside it.
        "<marco><x>10</x><y>100</y><ancho>150</ancho><alto>100</alto><texto>M</texto></marco>"
        "</hoja>"));
    tZ72cExtraControlScrollbox* p = m->Pestanyes().front();
    Caixa caixa(p);
    ConstrueixControlsCampsExtra(mceExecucio, p, m->EstructuraBD);
    QWidget* in = caixa.Interior();
    // The order is read from a dynamic property. One that was not set reads as 0, and then the
    // strict comparisons and the +1 checks below fail instead of passing by accident.
    const auto ordre = [in](const char* nom) { return in->findChild<QWidget*>(nom)->property("TabOrder").toInt(); };
    EXPECT_LT(ordre("CAMPO_EXTRA_A"), ordre("CAMPO_EXTRA_B"));
    auto* etiqueta = in->findChild<QLabel*>();
    auto* marc = in->findChild<tZ72MarcCampsExtra*>();
    EXPECT_LT(etiqueta->property("TabOrder").toInt(), marc->property("TabOrder").toInt());
    EXPECT_EQ(marc->property("TabOrder").toInt() + 1, ordre("CAMPO_EXTRA_C"));
    EXPECT_EQ(ordre("CAMPO_EXTRA_C") + 1, ordre("CAMPO_EXTRA_D"));
}

TEST_F(ControlsCampsExtra, ObservationsMemoGivesWayToAnExtraTab)
{
    QWidget panell;
    panell.resize(600, 200);
    auto* label = new tZ72Label(&panell);
    auto* memo = new tZ72Memo(&panell);
    memo->setGeometry(100, 16, 400, 72);
    tZ72Label* label2 = nullptr;
    tZ72Memo* memo2 = nullptr;
    // The cases run in order over the same label and memo, so the third also proves that a memo
    // bound by the second is hidden and unbound again. Its field is in lower case against
    // OBSERVACIO: the match ignores case.
    const struct {
        const char* cas;
        const char* tab;  // a memo item of the extra tab
        const char* camp;
        bool visible;
    } casos[] = {
        {"no extra memo", "", "OBSERVACIO", true},
        {"extra memo of another field", "<memo><campo>NOTAS</campo></memo>", "OBSERVACIO", true},
        {"extra memo of the same field", "<memo><campo>observacio</campo></memo>", "OBSERVACIO", false},
        {"the table has no observations", "", "", false},
    };
    for (const auto& c : casos) {
        // The field list is empty in each case, so the outcome rests on the memo items of the
        // sheet and on the field name passed in.
        const QByteArray cos = QByteArray("<estructuraBD/><hoja><nombre>T</nombre>") + c.tab + "</hoja>";
        auto m = Model(Document(cos.constData()));
        PosicionaCampsMemoOBSERVACIOaPanelPrimeraPestanya(*m, &panell, c.camp, label, memo, QString(), label2, memo2);
        // isHidden reads the memo's own state. isVisible would also depend on the panel being
        // shown on screen.
        EXPECT_EQ(!memo->isHidden(), c.visible) << c.cas;
        EXPECT_EQ(memo->CampTaula(), c.visible ? QString(c.camp) : QString()) << c.cas;
        EXPECT_EQ(!panell.isHidden(), c.visible) << c.cas;
    }
}

// ---- The line dialog ---------------------------------------------------------------------------

class DialegLinies : public ControlsCampsExtra {
protected:
    // Prepares the two things the dialog is given: the KDLIN definition, whose model describes the
    // fields to draw, and a table in memory holding one row for each document. The field names in
    // both must agree, since a control is tied to its column by name.
    void SetUp() override
    {
        tZ72DefTaula lin;
        lin.Nom = "KDLIN";
        lin.DefCamps.Add("L_CANAL", tCaracter, tcPrimarykey, 2, 0, d_No);
        lin.DefCamps.PotTenirCampsExtra = true;
        lin.DefCamps.NumCampsNoExtra = 1;
        // One tab, because the dialog refuses a model with more, as RefusedOptions shows. The 500
        // by 300 passed here repeats the size written in the document.
        lin.cExtraControls = Model(
            Document("<ancho>500</ancho><alto>300</alto><estructuraBD>"
                     "<defcampo><nombre>LOTE</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
                     "<defcampo><nombre>PESO</nombre><tipo>N</tipo><longitud>8</longitud><decimales>2</decimales></defcampo>"
                     "<defcampo><nombre>TURNO</nombre><tipo>A</tipo><longitud>1</longitud></defcampo>"
                     "<defcampo><nombre>NOTAS</nombre><tipo>M</tipo><longitud>1</longitud></defcampo>"
                     "</estructuraBD><hoja><nombre>Datos de la línea</nombre>"
                     "<editor><x>120</x><y>10</y><campo>LOTE</campo></editor>"
                     "<editor><x>120</x><y>40</y><campo>PESO</campo></editor>"
                     "<editor><x>120</x><y>70</y><campo>TURNO</campo><Valores>"
                     "<item><valor>M</valor><texto>Mañana</texto></item><item><valor>T</valor><texto>Tarde</texto></item>"
                     "</Valores></editor>"
                     "<memo><x>10</x><y>110</y><ancho>300</ancho><alto>80</alto><campo>NOTAS</campo></memo>"
                     "</hoja>"),
            1, 500, 300, "KDLIN");
        glob->ThreadPrincipal->Taules.push_back(std::move(lin));

        tZ72DefTaula valors;
        valors.Nom = "EXTRAS";
        // The document number has to stay the first field: ValorFila finds its row through
        // Value(0).
        valors.DefCamps.Add("L_NUM_ALB", tCaracter, tcPrimarykey, 10, 0, d_No);
        valors.DefCamps.Add("LOTE", tCaracter, tcNormal, 10, 0, d_No);
        valors.DefCamps.Add("PESO", tMoneda, tcNormal, 8, 2, d_No);
        valors.DefCamps.Add("TURNO", tCaracter, tcNormal, 1, 0, d_No);
        valors.DefCamps.Add("NOTAS", tMemorandum, tcNormal, 1, 0, d_No);
        // A unique_ptr cannot be copied, so the call works on the fixture's own connexio. The
        // table comes back as a plain pointer, which the fixture does not delete.
        taula = CreaTaulaTemporal(connexio, valors, false);
        ASSERT_NE(taula, nullptr);
    }

    // Sets just the number and the lot. PESO, TURNO and NOTAS stay without a value, which lets the
    // tests see what the dialog stores for them. A failed ASSERT here leaves this helper, not the
    // calling test.
    void Fila(const char* numero, const char* lot)
    {
        ASSERT_TRUE(taula->Append());
        taula->SetValue("L_NUM_ALB", numero);
        taula->SetValue("LOTE", lot);
        ASSERT_TRUE(taula->Post());
    }

    std::unique_ptr<tZ72MantaF> Obre()
    {
        tZ72Opcions o;
        o.fPosaValorOpcio("Configuracion", "N");
        o.fPosaValorOpcio("Tabla", "KDLIN");
        o.fPosaValorOpcio("Color", 358917);
        // The table travels as a void pointer, so its type is lost on the way and the reader must
        // take it out as the same type. The dialog works on this very table, which is why
        // ValorFila can read its changes.
        o.fPosaValorOpcio("Datos", QVariant::fromValue(static_cast<void*>(taula)));
        auto f = std::unique_ptr<tZ72MantaF>(CreaFinestra<tZ72MantaF>(0, o));
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    // Walks the table from the first row and so moves its cursor, also while a dialog is open on
    // it. Numbers are trimmed before comparing, and "(none)" comes back when no row has the
    // number.
    QVariant ValorFila(const char* numero, const char* camp)
    {
        for (taula->First(); !taula->Eof(); taula->Next())
            if (taula->Value(0).toString().trimmed() == numero)
                return taula->Value(camp);
        return QString("(none)");
    }

    std::unique_ptr<LocalConnection> connexio;
    MemoryTable* taula = nullptr;
};

TEST_F(DialegLinies, OneDocumentShowsNoListAndEmptyValues)
{
    auto buit = Obre();
    // An empty table: "0" in numeric edits, empty texts elsewhere, the first entry of a list.
    EXPECT_EQ(buit->findChild<tZ72Edit*>("CAMPO_EXTRA_PESO")->text(), "0");
    EXPECT_EQ(buit->findChild<tZ72Edit*>("CAMPO_EXTRA_LOTE")->text(), "");
    EXPECT_EQ(buit->findChild<tZ72ComboBox*>("CAMPO_EXTRA_TURNO")->currentIndex(), 0);
    // Kept to compare with the dialog over one row: both must have the same height, as neither
    // shows the document list.
    const int alcadaUna = buit->height();
    buit.reset();

    Fila("A-1", "L1");
    auto f = Obre();
    EXPECT_TRUE(f->ComboNumDoc->isHidden());
    EXPECT_TRUE(f->BotoANTERIOR->isHidden());
    EXPECT_TRUE(f->BotoSEGUENT->isHidden());
    EXPECT_EQ(f->height(), alcadaUna);
    auto* lot = f->findChild<tZ72Edit*>("CAMPO_EXTRA_LOTE");
    EXPECT_EQ(lot->text().trimmed(), "L1");
    EXPECT_EQ(lot->pos(), QPoint(120, 10)) << "the fields sit at their design places";
    lot->setText("L9");
    f->findChild<tZ72Memo*>("CAMPO_EXTRA_NOTAS")->setPlainText("frágil");
    f->BotoINTClick();
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(ValorFila("A-1", "LOTE").toString().trimmed(), "L9");
    EXPECT_EQ(ValorFila("A-1", "NOTAS").toString(), QString::fromUtf8("frágil"));
    // The list had no choice made: its first entry's value is stored.
    EXPECT_EQ(ValorFila("A-1", "TURNO").toString().trimmed(), "M");
}

TEST_F(DialegLinies, SeveralDocumentsAreChosenFromTheList)
{
    Fila("A-1", "L1");
    Fila("A-2", "L2");
    Fila("A-3", "L3");
    auto f = Obre();
    ASSERT_FALSE(f->ComboNumDoc->isHidden());
    EXPECT_EQ(f->ComboNumDoc->count(), 3);
    EXPECT_FALSE(f->BotoANTERIOR->isHidden());
    auto* lot = f->findChild<tZ72Edit*>("CAMPO_EXTRA_LOTE");
    EXPECT_EQ(lot->text().trimmed(), "L1");
    // The design place is y 10; the row with the document list adds 40, giving 50 here and 300 +
    // 40 = 340 for the panel.
    EXPECT_EQ(lot->pos(), QPoint(120, 50)) << "the fields move 40 pixels down";
    EXPECT_EQ(f->PanellExecucio->height(), 340);

    lot->setText("X1");
    f->ComboNumDoc->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ValorFila("A-1", "LOTE").toString().trimmed(), "X1") << "switching saves the row left";
    EXPECT_EQ(lot->text().trimmed(), "L2");

    // A value that does not convert stops the change and the save, naming the field.
    RespostesMissatges respostes({"Aceptar", "Aceptar"}, "Aceptar");
    // Two messages follow from this text: one when the list is asked to change document, one when
    // the dialog is accepted. In between, the list goes back to index 1, so A-2 is still the
    // document being edited.
    f->findChild<tZ72Edit*>("CAMPO_EXTRA_PESO")->setText("12a");
    f->ComboNumDoc->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->ComboNumDoc->currentIndex(), 1);
    EXPECT_TRUE(f->DarrerError.contains("PESO"));
    f->BotoINTClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible()) << "the dialog stays open";
    EXPECT_EQ(respostes.Textos.size(), 2);
    f->findChild<tZ72Edit*>("CAMPO_EXTRA_PESO")->setText("12,5");
    f->BotoINTClick();
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(ValorFila("A-2", "PESO").value<Money>(), TextAMoneda("12,5"));
}

TEST_F(DialegLinies, RefusedOptions)
{
    // Lacks the table under "Datos", so creating the dialog must throw.
    tZ72Opcions o;
    o.fPosaValorOpcio("Tabla", "KDLIN");
    EXPECT_THROW(CreaFinestra<tZ72MantaF>(0, o), Exception);
    // A model with more than one tab.
    glob->ThreadPrincipal->Taules.back().cExtraControls = Model(Document("<estructuraBD/>"), 3);
    o.fPosaValorOpcio("Datos", QVariant::fromValue(static_cast<void*>(taula)));
    try {
        // The delete matters only when creation unexpectedly succeeds: the window is then freed
        // before the failure is recorded.
        delete CreaFinestra<tZ72MantaF>(0, o);
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Definición incorrecta"));
    }
}

}  // namespace
