// The extra-field designer over the customers window, on a company of each engine: the rules of the
// property sheet and of memo heights as tables, selection, group drags, resizing, bands and
// alignment with the mouse, the container's trees, export and import, and what accepting,
// cancelling and a refused design leave in the model, the table and the stored layout.
#include "EmpresaProva.h"
#include "KD.Clients.Regles.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "RespostesMissatges.h"
#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Disseny.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Manteniment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using empresaprova::EmpresaProva;

namespace {

// ---- Rules without windows ----------------------------------------------------------------------

TEST(ReglesDisseny, MemoHeightsKeepWholeLines)
{
    // The results are 8 plus 15 for each line, taking the nearest line count but at least one. For
    // 60, (60 - 8) / 15 is about 3.5 lines from below, so 3 lines give 53; for 61 it is just
    // above, so 4 lines give 68. A height of 8 has room for no line and still becomes 23.
    const struct {
        int abans, despres;
    } files[] = {{60, 53}, {61, 68}, {38, 38}, {20, 23}, {23, 23}, {22, 23}, {8, 23}, {30, 23}, {31, 38}};
    for (const auto& f : files)
        EXPECT_EQ(AlcadaMemoAjustada(f.abans), f.despres) << f.abans;
}

TEST(ReglesDisseny, FieldNamesLengthsAndDecimals)
{
    // The names already taken. Both are text fields, and the name checks below compare against
    // them without regard to case.
    const tZ72cExtraEstructura est{{"CONTACTO", u'A', 30, 0, {}}, {"ZONA", u'A', 1, 0, {}}};
    // Each row holds the name typed, the name the field has now and the number of the refusal
    // text, 0 meaning accepted. Typing the field's own name in another case passes, while zona
    // collides with the other field. An underscore is refused as second character but accepted as
    // third, and an accented letter counts as a bad character.
    const struct {
        const char* nom;
        const char* inicial;
        int text;
    } noms[] = {{"NOU", "CONTACTO", 0},        {"contacto", "CONTACTO", 0}, {"zona", "CONTACTO", 3720},
                {"Zona", "CONTACTO", 3720},    {"A_B", "CONTACTO", 3723},   {"1ABC", "CONTACTO", 3734},
                {"AB%C", "CONTACTO", 3726},    {"", "CONTACTO", 3722},    {"CÓDIGO", "CONTACTO", 3726},
                {"AB_C", "CONTACTO", 0}};
    for (const auto& n : noms)
        EXPECT_EQ(ValidaNomCampDisseny(QString::fromUtf8(n.nom), QString::fromUtf8(n.inicial), est), n.text) << n.nom;

    // Here inicial is the length the field had before. Going from 10 to 9 is refused while 12
    // passes. With 4 decimals a length of 5 is refused and 6 accepted, so at least two places must
    // remain beyond the decimals. For text, 255 passes and 256 does not.
    const struct {
        const char* text;
        char tipus;
        int decimals, inicial, resultat;
    } longituds[] = {{"9", 'N', 2, 10, 3733},  {"16", 'N', 2, 10, 3728}, {"5", 'N', 4, 1, 3730}, {"256", 'A', 0, 1, 3729},
                     {"255", 'A', 0, 1, 0},    {"", 'A', 0, 1, 3722},    {"12", 'N', 2, 10, 0},  {"6", 'N', 4, 1, 0}};
    for (const auto& l : longituds)
        EXPECT_EQ(ValidaLongitudDisseny(QString::fromLatin1(l.text), QChar(l.tipus), l.decimals, l.inicial), l.resultat)
            << l.text << " " << l.tipus;

    // The same distance seen from the other side: with length 10, 8 decimals pass and 9 do not.
    // Going below the earlier number of decimals, 2 to 1, has its own text, and an empty entry is
    // refused as it is for names and lengths.
    const struct {
        const char* text;
        char tipus;
        int longitud, inicial, resultat;
    } decimals[] = {{"1", 'N', 10, 2, 3735}, {"9", 'N', 10, 0, 3731}, {"8", 'N', 10, 2, 0}, {"", 'N', 10, 0, 3722},
                    {"0", 'A', 0, 0, 0}};
    for (const auto& d : decimals)
        EXPECT_EQ(ValidaDecimalsDisseny(QString::fromLatin1(d.text), QChar(d.tipus), d.longitud, d.inicial), d.resultat)
            << d.text;
}

TEST(ReglesDisseny, NewFieldNamesAndReordering)
{
    tZ72cExtraEstructura est;
    EXPECT_EQ(NomCampNou("CAMPO", est), "CAMPO1");
    est.push_back({"CAMPO1", u'A', 10, 0, {}});
    EXPECT_EQ(NomCampNou("CAMPO", est), "CAMPO2");
    // Written in lower case on purpose: it must still block CAMPO2, so that the next free name is
    // CAMPO3.
    est.push_back({"campo2", u'A', 10, 0, {}});
    EXPECT_EQ(NomCampNou("CAMPO", est), "CAMPO3");

    tZ72cExtraEstructura tres{{"A", u'A', 5, 0, "'x'"}, {"B", u'N', 8, 2, "1"}, {"C", u'F', 8, 0, "CURRENT_DATE"}};
    // Whole entries move, not just names: C must arrive with its type, length and default value,
    // which is why it is compared as a complete entry.
    ReordenaEstructura(tres, {"C", "A", "B"});
    ASSERT_EQ(tres.size(), 3u);
    EXPECT_EQ(tres[0], (tZ72cExtraEstructuraCamp{"C", u'F', 8, 0, "CURRENT_DATE"}));
    EXPECT_EQ(tres[1].NomCamp, "A");
    EXPECT_EQ(tres[2].NomCamp, "B");
    // The name is matched without regard to case. With A gone from C, A, B, field B moves up to
    // position 1; a name not in the list returns false.
    EXPECT_TRUE(EliminaCampEstructura(tres, "a"));
    EXPECT_EQ(tres[1], (tZ72cExtraEstructuraCamp{"B", u'N', 8, 2, "1"}));
    EXPECT_FALSE(EliminaCampEstructura(tres, "Z"));
}

// ---- The designer over the customers window ------------------------------------------------------

class DissenyCampsExtra : public EmpresaProva {
protected:
    // Brings a company to the state the tests start from: extra-field support installed, table
    // models loaded, and a known layout imported for the customers table. The order counts: model
    // is looked up among the loaded tables and then receives the import.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA, C_SER_FAC, C_SUBCTA) VALUES (1, 'Uno', 1, 'A', '43000001')");
        context.EstableixEmpresaActual("2026", "0001");
        context.RefrescaValorsTaulaINI();
        InstallaCampsExtra();
        CarregaCampsExtraTaules(context);
        const int n = context.QuinaTaulaEs("KDCLI");
        ASSERT_GE(n, 0);
        // A plain pointer to the live model that the table definition owns. Tests compare it with
        // the designer's working copy to see what has been accepted and what has not.
        model = context.Taules[size_t(n)].cExtraControls.get();
        ASSERT_NE(model, nullptr);
        // Tests rely on this content by position and number: four fields in the order CONTACTO,
        // ZONA, NOTAS, LIBRE, and six items on the sheet. LIBRE has no item, so it stands for a
        // field placed nowhere. The memo's height of 68 is already a whole number of lines.
        const QByteArray layout =
            "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
            "<defcampo><nombre>CONTACTO</nombre><tipo>A</tipo><longitud>20</longitud></defcampo>"
            "<defcampo><nombre>ZONA</nombre><tipo>A</tipo><longitud>1</longitud></defcampo>"
            "<defcampo><nombre>NOTAS</nombre><tipo>M</tipo><longitud>1</longitud></defcampo>"
            "<defcampo><nombre>LIBRE</nombre><tipo>N</tipo><longitud>10</longitud><decimales>2</decimales></defcampo>"
            "</estructuraBD><hoja><nombre>Reparto</nombre>"
            "<etiqueta><x>10</x><y>12</y><texto>Contacto</texto></etiqueta>"
            "<etiqueta><x>10</x><y>42</y><texto>Zona</texto></etiqueta>"
            "<editor><x>150</x><y>10</y><campo>CONTACTO</campo></editor>"
            "<editor><x>150</x><y>40</y><campo>ZONA</campo></editor>"
            "<memo><x>10</x><y>80</y><ancho>300</ancho><alto>68</alto><campo>NOTAS</campo></memo>"
            "<marco><x>400</x><y>10</y><ancho>120</ancho><alto>90</alto><texto>Entrega</texto></marco>"
            "</hoja></c_extra>";
        const auto r = ImportaCampsExtra(*model, layout, &context);
        ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
        ASSERT_TRUE(carpeta.isValid());
    }
    // The window is destroyed first, while the hooks and the company it was opened on are still in
    // place; the base class takes the company down last.
    void TearDown() override
    {
        f.reset();
        tZ72MantMDIF::OnConstrueixPestanyesCampsExtra = nullptr;
        tZ72MantMDIF::OnDissenyaCampsExtra = nullptr;
        tZ72MantMDIF::OnFiDissenyCampsExtra = nullptr;
        // The callbacks are static and outlive the fixture. The export test stores a lambda here
        // that refers to its own local variable, so it must not remain once that test has ended.
        TZ72CampsExtraFinestraDlgContenidora::OnDemanaFitxer = nullptr;
        EmpresaProva::TearDown();
    }

    // The customers window, empty, with the designer open over it.
    TZ72cExtraFrame* ObreDisseny(QSize mida = QSize(1100, 720))
    {
        // The new window is constructed before reset deletes the earlier one. Designer and control
        // pointers obtained from an earlier call belong to the old window and must not be used
        // afterwards.
        f.reset(new TKDCLMF(nullptr, OperacioClients, tZ72Opcions()));
        f->ExecutaFormCreate();
        f->resize(mida);
        f->show();
        f->activateWindow();
        // The tests send keys and look for the open designer, so the window has to be active
        // before going on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        // sendEvent delivers the message before returning, so the event may live on the stack; a
        // posted event would have to be allocated, as the queue deletes it.
        QCoreApplication::sendEvent(f.get(), &obra);
        Processa();
        // No modifier key left down by an earlier test (Shift or Ctrl make the button ask about
        // default values instead).
        QTest::keyRelease(f.get(), Qt::Key_Control);
        EXPECT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
        f->BotoConfigClick();
        Processa();
        // Looks the designer up from its host window, and gives null when none is open. The cancel
        // and accept tests use that same answer to tell that it has closed.
        TZ72cExtraFrame* d = DissenyadorObert(f.get());
        EXPECT_NE(d, nullptr);
        return d;
    }

    // Finds a control on the active design tab by its full object name, and returns null when
    // there is none. Renaming a field or changing its type gives a different name or a different
    // widget, so tests ask again instead of keeping the pointer.
    static QWidget* Control(TZ72cExtraFrame* d, const QString& nom)
    {
        return d->ScrollBoxActiu()->widget()->findChild<QWidget*>(nom);
    }
    // Labels are looked up by their text, since they have no field to be named after. The first
    // match wins, so the texts on a tab must differ.
    static QLabel* Etiqueta(TZ72cExtraFrame* d, const QString& text)
    {
        for (QLabel* l : d->ScrollBoxActiu()->widget()->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    }
    // A press, moves and a release with the left button, the moves in steps to screen points.
    static void Arrossega(QWidget* w, QPoint local, const QList<QPoint>& desplacaments,
                          Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // The offsets count from the press point on the screen, not from the step before: {5, 3}
        // then {10, 6} ends 10 right and 6 down. They are turned back into local coordinates at
        // each step because the widget itself may move under the mouse during the drag.
        const QPoint inici = w->mapToGlobal(local);
        QTest::mousePress(w, Qt::LeftButton, mod, local);
        for (const QPoint& d : desplacaments)
            QTest::mouseMove(w, w->mapFromGlobal(inici + d));
        QTest::mouseRelease(w, Qt::LeftButton, mod, w->mapFromGlobal(inici + (desplacaments.isEmpty() ? QPoint() : desplacaments.last())));
    }
    // Texts of the direct children of a group, in tree order, so that one comparison checks both
    // the content and the order.
    static QStringList Nodes(QTreeWidgetItem* grup)
    {
        QStringList s;
        for (int i = 0; i < grup->childCount(); ++i)
            s << grup->child(i)->text(0);
        return s;
    }
    // Reads the layout back from the stored configuration, not from the model, so it shows what
    // was really saved. A failed read or no document gives an empty string.
    QString DocumentGuardat()
    {
        std::unique_ptr<QDomDocument> doc;
        if (!LlegeixConfiguracioXML(3, IdentCampsExtra("KDCLI"), QString(), &context, doc) || !doc)
            return QString();
        return doc->toString();
    }
    // Asks the catalogue of the database, so a column counts only if the table really has it. Pass
    // the name in upper case, since that is how it is compared. Firebird pads catalogue names with
    // blanks, hence the TRIM.
    bool TeColumna(const QString& camp)
    {
        const QString sql = EsMySQL() ? QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                       "AND UPPER(TABLE_NAME) = 'KDCLI' AND UPPER(COLUMN_NAME) = '%1'")
                                      : QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KDCLI' "
                                                       "AND TRIM(RDB$FIELD_NAME) = '%1'");
        return Valor(sql.arg(camp)).toInt() > 0;
    }

    tZ72cExtraControls* model = nullptr;
    std::unique_ptr<TKDCLMF> f;
    QTemporaryDir carpeta;
};

TEST_P(DissenyCampsExtra, TheDesignerLiesOverTheWindowWithItsTabsAndTrees)
{
    TZ72cExtraFrame* d = ObreDisseny();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->fPageControl, nullptr);
    // The host's first page (disabled), three design tabs at 1 to 3, then the host's other pages;
    // the host's own extra page is not copied.
    QTabWidget* p = d->fPageControl;
    // The host's page stays in view as context but cannot be entered; work is possible on pages 1
    // to 3 alone.
    EXPECT_FALSE(p->isTabEnabled(0));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(p->widget(i)->objectName(), QStringLiteral("CAMPO_EXTRA_HOJA%1").arg(i));
        EXPECT_TRUE(p->isTabEnabled(i));
    }
    for (int i = 4; i < p->count(); ++i) {
        EXPECT_FALSE(p->isTabEnabled(i));
        EXPECT_FALSE(p->widget(i)->objectName().startsWith("CAMPO_EXTRA_Extra_", Qt::CaseInsensitive));
    }
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_EQ(p->tabText(1), "Reparto");
    // The design area of a design tab and its items as plain controls.
    QScrollArea* area = d->ScrollBoxActiu();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->pos(), QPoint(19, 53));
    EXPECT_NE(Control(d, "CAMPO_EXTRA_CONTACTO"), nullptr);
    EXPECT_NE(qobject_cast<tZ72Memo*>(Control(d, "CAMPO_EXTRA_NOTAS")), nullptr);
    EXPECT_TRUE(qobject_cast<tZ72Edit*>(Control(d, "CAMPO_EXTRA_CONTACTO"))->isReadOnly());
    // Working on a copy: the items are not the shared model's.
    EXPECT_NE(d->cExtraControls, model);

    // The container beside the host: tabs tree, structure tree with the three groups.
    ASSERT_NE(d->FinestraObjectes, nullptr);
    EXPECT_TRUE(d->FinestraObjectes->isVisible());
    // The layout defines a single sheet, but the tree lists all three tabs, including the two
    // still empty.
    QTreeWidget* pestanyes = d->FinestraObjectes->DlgPestanyes->TreeView;
    ASSERT_EQ(pestanyes->topLevelItemCount(), 3);
    EXPECT_TRUE(pestanyes->topLevelItem(0)->text(0).endsWith("1 \"Reparto\""));
    auto* e = d->FinestraObjectes->DlgEstructura;
    EXPECT_EQ(Nodes(e->GrupEtiquetes()), QStringList({"Contacto", "Zona"}));
    EXPECT_EQ(Nodes(e->GrupMarcs()), QStringList({"Entrega"}));
    // The order is that of the field list. Later selections by child index depend on it: 0
    // CONTACTO, 1 ZONA, 2 NOTAS, 3 LIBRE.
    EXPECT_EQ(Nodes(e->GrupCamps()), QStringList({"CONTACTO", "ZONA", "NOTAS", "LIBRE"}));
    // A field placed nowhere gets an unplaced editor item; the memo field its memo.
    EXPECT_NE(dynamic_cast<tZ72cExtraControlEdit*>(e->ItemDeNode(e->GrupCamps()->child(3))), nullptr);
    EXPECT_TRUE(e->ItemDeNode(e->GrupCamps()->child(3))->fPtrControl.isNull());
    EXPECT_NE(dynamic_cast<tZ72cExtraControlMemo*>(e->ItemDeNode(e->GrupCamps()->child(2))), nullptr);

    // Ctrl+PageDown goes to the next enabled page, never past the design tabs into a disabled one.
    QTest::keyClick(d, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(p->currentIndex(), 2);
    QTest::keyClick(d, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(d, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(p->isTabEnabled(p->currentIndex()) || p->currentIndex() == 3);
    QTest::keyClick(d, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(d, Qt::Key_PageUp, Qt::ControlModifier);
    // Coming from page 3, two steps back reach page 1. This third one must not go on into the
    // disabled page 0.
    QTest::keyClick(d, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(p->currentIndex(), 1);
    d->grab().save(carpeta.filePath("designer.png"));
    d->FinestraObjectes->grab().save(carpeta.filePath("container.png"));
    // The pictures above go to a temporary folder that is removed with the fixture. With this
    // variable set, copies are also kept in the folder it names.
    if (qEnvironmentVariableIsSet("QUORVA_TEST_GRABS")) {
        d->window()->grab().save(QDir(qEnvironmentVariable("QUORVA_TEST_GRABS")).filePath("designer.png"));
        d->FinestraObjectes->grab().save(QDir(qEnvironmentVariable("QUORVA_TEST_GRABS")).filePath("designer-container.png"));
    }
}

TEST_P(DissenyCampsExtra, SelectionMovesResizesBandsAndAlignment)
{
    TZ72cExtraFrame* d = ObreDisseny();
    ASSERT_NE(d, nullptr);
    QWidget* contacte = Control(d, "CAMPO_EXTRA_CONTACTO");
    QWidget* zona = Control(d, "CAMPO_EXTRA_ZONA");
    QWidget* memo = Control(d, "CAMPO_EXTRA_NOTAS");
    QLabel* etiqueta = Etiqueta(d, "Contacto");
    ASSERT_TRUE(contacte && zona && memo && etiqueta);

    // A press selects one control with eight handles; Shift+press adds one at the end.
    QTest::mousePress(contacte, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(contacte, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(d->ControlsMarcats(), QList<QWidget*>({contacte}));
    // The handles belong to the selection as a whole: the list holds those of every selected
    // control, so its size tells what is marked.
    EXPECT_EQ(d->FNodesMarcatge.size(), 8);
    QTest::mousePress(zona, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::mouseRelease(zona, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::mousePress(etiqueta, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    QTest::mouseRelease(etiqueta, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_EQ(d->ControlsMarcats(), QList<QWidget*>({contacte, zona, etiqueta}));
    // Two edits with eight handles each and the label's one make 17.
    EXPECT_EQ(d->FNodesMarcatge.size(), 17);  // a label has one handle
    // The tree follows: three nodes selected, the sheet titled for several.
    EXPECT_EQ(d->FinestraObjectes->DlgEstructura->NombreObjectesSeleccionats(), 3);

    // A group drag moves every member; a step that would take one past the left edge moves none.
    const QPoint c0 = contacte->pos(), z0 = zona->pos(), l0 = etiqueta->pos();
    // The drag is made on one member, zona, and the others must follow by the same distance.
    Arrossega(zona, QPoint(4, 4), {QPoint(5, 3), QPoint(10, 6)});
    EXPECT_EQ(contacte->pos(), c0 + QPoint(10, 6));
    EXPECT_EQ(zona->pos(), z0 + QPoint(10, 6));
    EXPECT_EQ(etiqueta->pos(), l0 + QPoint(10, 6));
    EXPECT_EQ(d->ItemDeControl(zona)->x, z0.x() + 10);  // written back at once
    // After the first drag the label stands at x 20 and the edits at 160. Fifty to the left would
    // suit the edits but take the label to -30, so the whole group stays where it is.
    Arrossega(zona, QPoint(4, 4), {QPoint(-50, 0)});
    EXPECT_EQ(etiqueta->pos(), l0 + QPoint(10, 6));
    EXPECT_EQ(zona->pos(), z0 + QPoint(10, 6));
    Arrossega(zona, QPoint(4, 4), {QPoint(0, -100)});
    EXPECT_EQ(zona->pos(), z0 + QPoint(10, 6));
    // Pressing a member without moving leaves it alone selected.
    QTest::mousePress(zona, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(zona, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(d->ControlsMarcats(), QList<QWidget*>({zona}));
    // Pressing an unselected control (no Shift) selects it alone.
    QTest::mousePress(contacte, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::mouseRelease(contacte, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::mousePress(memo, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    QTest::mouseRelease(memo, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(d->ControlsMarcats(), QList<QWidget*>({memo}));

    // Memo heights by the bottom handle (5): on whole lines after the release.
    const struct {
        int alcada, despres;
    } alcades[] = {{60, 53}, {61, 68}, {53, 53}};
    // Each distance is worked out from the height at that moment. From 68, a drag of -8 gives 60,
    // which settles at 53 on release; from there +8 gives 61 and settles at 68; then -15 gives 53,
    // which already fits and stays.
    for (const auto& a : alcades) {
        // The handle is looked up again in each round, in case releasing the mouse has renewed the
        // handles.
        tNodeMarcatge* baix = nullptr;
        for (tNodeMarcatge* n : d->FNodesMarcatge)
            if (n->Control == memo && n->TipusResize == 5)
                baix = n;
        ASSERT_NE(baix, nullptr);
        Arrossega(baix, QPoint(2, 2), {QPoint(0, a.alcada - memo->height())});
        EXPECT_EQ(memo->height(), a.despres) << a.alcada;
        // The item must hold the height after settling, not the one reached while dragging, as the
        // item is what gets stored.
        EXPECT_EQ(dynamic_cast<tZ72cExtraControlMemo*>(d->ItemDeControl(memo))->Alcada, a.despres);
    }
    // Widths of 40 or less are refused; the editor's handles never resize it.
    tNodeMarcatge* dreta = nullptr;
    for (tNodeMarcatge* n : d->FNodesMarcatge)
        if (n->Control == memo && n->TipusResize == 3)
            dreta = n;
    ASSERT_NE(dreta, nullptr);
    Arrossega(dreta, QPoint(2, 2), {QPoint(40 - memo->width(), 0)});
    EXPECT_GT(memo->width(), 40);
    // The target is 42 pixels, whatever width the refused drag left behind, since the distance is
    // taken from the current width.
    Arrossega(dreta, QPoint(2, 2), {QPoint(41 - memo->width() + 1, 0)});
    EXPECT_EQ(memo->width(), 42);
    QTest::mousePress(contacte, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(contacte, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    const QSize midaEdit = contacte->size();
    Arrossega(d->FNodesMarcatge.at(4), QPoint(2, 2), {QPoint(30, 30)});
    EXPECT_EQ(contacte->size(), midaEdit);

    // Bands in both directions select the same controls; the leftmost is the reference item.
    QWidget* interior = d->ScrollBoxActiu()->widget();
    // Contacto's edit is now at (160, 16) and reaches past the band's right edge, so touching the
    // band is enough to be selected. The memo begins at y 80, below the band's end at 60, and must
    // stay out.
    const QRect banda(QPoint(5, 5), QPoint(200, 60));
    for (const auto& [desde, fins] : {std::pair{banda.topLeft(), banda.bottomRight()}, std::pair{banda.bottomRight(), banda.topLeft()}}) {
        QTest::mousePress(interior, Qt::LeftButton, Qt::NoModifier, desde);
        QTest::mouseMove(interior, (desde + fins) / 2);
        QTest::mouseMove(interior, fins);
        QTest::mouseRelease(interior, Qt::LeftButton, Qt::NoModifier, fins);
        QList<QWidget*> s = d->ControlsMarcats();
        ASSERT_FALSE(s.isEmpty());
        // Checks that the first of the selection has the smallest x, whichever corner the band was
        // started from.
        EXPECT_EQ(s.first()->x(), std::min_element(s.begin(), s.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); })[0]->x());
        EXPECT_TRUE(s.contains(contacte));
        EXPECT_TRUE(s.contains(etiqueta));
        EXPECT_FALSE(s.contains(memo));
    }
    // Handle colours: with several items handle 0 of the reference is red; alone, all black.
    QList<QWidget*> s = d->ControlsMarcats();
    tNodeMarcatge* zero = nullptr;
    // The loop keeps the last handle of the first control. The leftmost control is the label Zona
    // at x 10, and a label has a single handle, so the last one is also its handle 0.
    for (tNodeMarcatge* n : d->FNodesMarcatge)
        if (n->Control == s.first())
            zero = n;
    ASSERT_NE(zero, nullptr);
    QImage img = zero->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(Qt::red));

    // Alignment is offered without frames; the labels and the other controls each take their
    // own reference.
    d->CExtraPopupMenuPopup();
    EXPECT_TRUE(d->AlineamentHoritzontal1->isEnabled());
    d->AlineamentHoritzontal1Click();
    int xEtiquetes = -1, xAltres = -1;
    for (QWidget* w : d->ControlsMarcats()) {
        // Two references are kept, one for labels and one for the other controls, with -1 meaning
        // not yet seen. The first control of each kind sets its reference and the rest must match
        // it.
        int& ref = qobject_cast<QLabel*>(w) ? xEtiquetes : xAltres;
        if (ref < 0)
            ref = w->x();
        EXPECT_EQ(w->x(), ref);
        EXPECT_EQ(d->ItemDeControl(w)->x, ref);
    }
    d->AlineamentVertical1Click();
    // With a frame in the selection alignment is not offered.
    QWidget* marc = nullptr;
    for (QWidget* w : interior->findChildren<tZ72MarcCampsExtra*>())
        marc = w;
    ASSERT_NE(marc, nullptr);
    QTest::mousePress(marc, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 30));
    QTest::mouseRelease(marc, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 30));
    d->CExtraPopupMenuPopup();
    EXPECT_FALSE(d->AlineamentHoritzontal1->isEnabled());
    EXPECT_TRUE(d->Eliminar1->isEnabled());
    // Nothing of this reached the shared model.
    EXPECT_EQ(model->Pestanyes().front()->Items().size(), 6);
    // ZONA has been dragged and aligned in the designer, yet the shared model must still have it
    // at (150, 40), the place given in SetUp.
    for (tZ72cExtraControl* c : model->Pestanyes().front()->Items())
        if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(c); e && e->Camp == "ZONA") {
            EXPECT_EQ(QPoint(e->x, e->y), QPoint(150, 40));
        }
}

TEST_P(DissenyCampsExtra, PropertySheetRowsAndRefusals)
{
    TZ72cExtraFrame* d = ObreDisseny();
    ASSERT_NE(d, nullptr);
    auto* e = d->FinestraObjectes->DlgEstructura;
    auto* full = d->FinestraObjectes->DlgPropietats;
    // Selects nodes as a user would with Ctrl held. The Select flag adds a node when it becomes
    // current instead of replacing the earlier ones, and the last call makes the property sheet
    // follow the finished selection.
    const auto selecciona = [&](QList<QTreeWidgetItem*> nodes) {
        e->TreeView->clearSelection();
        for (QTreeWidgetItem* n : nodes) {
            e->TreeView->setCurrentItem(n, 0, QItemSelectionModel::Select);
            n->setSelected(true);
        }
        e->CanviatTreeNodeActiu();
    };
    // Lists the rows the sheet has, in the fixed order of this lambda and not in the order on
    // screen. The expected lists below must keep that order, with the type and the value list at
    // the end.
    const auto files = [&] {
        QStringList s;
        for (const char* n : {"texte", "x", "y", "amplada", "alcada", "camp", "longitud", "decimals", "predefinit"})
            if (full->Editor(n))
                s << n;
        if (full->LlistaTipus())
            s << "tipus";
        if (full->GridValors())
            s << "valors";
        return s;
    };
    // Rows shown per selection.
    selecciona({e->GrupEtiquetes()->child(0)});
    EXPECT_EQ(files(), QStringList({"texte", "x", "y"}));
    EXPECT_EQ(full->Editor("texte")->text(), "Contacto");
    selecciona({e->GrupEtiquetes()->child(0), e->GrupMarcs()->child(0)});
    EXPECT_EQ(files(), QStringList({"texte", "x", "y"}));
    // The label is at x 10 and the frame at 400; with no common value the row stays empty. Typing
    // a number then applies to the selection.
    EXPECT_TRUE(full->Editor("x")->text().isEmpty());
    full->Editor("x")->setText("100");
    QTest::keyClick(full->Editor("x"), Qt::Key_Return);
    EXPECT_EQ(Etiqueta(d, "Contacto")->x(), 100);
    selecciona({e->GrupCamps()->child(3)});  // placed nowhere
    EXPECT_EQ(files(), QStringList({"camp", "longitud", "decimals", "predefinit", "tipus"}));
    selecciona({e->GrupCamps()->child(0)});
    EXPECT_EQ(files(), QStringList({"x", "y", "camp", "longitud", "decimals", "predefinit", "tipus", "valors"}));
    EXPECT_FALSE(full->LlistaTipus()->isEnabled());  // an existing field keeps its type

    // Names refused with their texts; the editor goes back (but for a bad character).
    const struct {
        const char* nom;
        const char* text;  // fallback wording, as no language is loaded
        bool torna;
    } refusos[] = {{"A_B", "segundo carácter", true},
                   {"1AB", "dígito", true},
                   {"AB%", "letras, dígitos", false},
                   {"zona", "ZONA", true}};
    // Each round sets its own text first, so the wrong name that AB% leaves in the editor does not
    // carry over. Whatever the editor shows, the field list must still say CONTACTO.
    for (const auto& r : refusos) {
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        tZ72CampsExtraEditorPropietats* camp = full->Editor("camp");
        camp->setText(QString::fromUtf8(r.nom));
        QTest::keyClick(camp, Qt::Key_Return);
        ASSERT_EQ(respostes.Textos.size(), 1) << r.nom;
        EXPECT_TRUE(respostes.Textos.first().contains(QString::fromUtf8(r.text))) << respostes.Textos.first().toStdString();
        EXPECT_EQ(camp->text(), r.torna ? QStringLiteral("CONTACTO") : QString::fromUtf8(r.nom));
        EXPECT_EQ(d->cExtraControls->EstructuraBD[0].NomCamp, "CONTACTO");
    }
    // The name is stored in upper case, and the change has to reach three places: the field list,
    // the object name of the control and the tree node.
    full->Editor("camp")->setText("persona");
    QTest::keyClick(full->Editor("camp"), Qt::Key_Return);
    EXPECT_EQ(d->cExtraControls->EstructuraBD[0].NomCamp, "PERSONA");
    EXPECT_NE(Control(d, "CAMPO_EXTRA_PERSONA"), nullptr);
    EXPECT_EQ(e->GrupCamps()->child(0)->text(0), "PERSONA");
    // An existing text field cannot shrink, renamed or not.
    {
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        // The field counts as existing although it has just been renamed: its length of 20 can
        // grow but not go down to 5.
        full->Editor("longitud")->setText("5");
        QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(d->cExtraControls->EstructuraBD[0].Longitud, 20);
    }
    full->Editor("longitud")->setText("25");
    QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
    EXPECT_EQ(d->cExtraControls->EstructuraBD[0].Longitud, 25);
    // The width follows from the length, 8 pixels a character plus 7: 25 characters give 207.
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_PERSONA")->width(), 25 * 8 + 7);

    // A new field: the tool button and a click on the area; type A -> M -> A and F.
    d->BotoCamp->click();
    // Adding takes two steps: the tool button puts the frame into adding mode, and the click on
    // the area places the control there and returns to selection.
    EXPECT_EQ(d->OperacioFrame, opAlta);
    QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
    EXPECT_EQ(d->OperacioFrame, opSeleccio);
    QWidget* nou = Control(d, "CAMPO_EXTRA_CAMPO1");
    ASSERT_NE(nou, nullptr);
    EXPECT_EQ(nou->pos(), QPoint(150, 200));
    EXPECT_EQ(d->cExtraControls->EstructuraBD.back(), (tZ72cExtraEstructuraCamp{"CAMPO1", u'A', 10, 0, {}}));
    QTreeWidgetItem* nodeNou = e->GrupCamps()->child(e->GrupCamps()->childCount() - 1);
    selecciona({nodeNou});
    ASSERT_TRUE(full->LlistaTipus()->isEnabled());
    // Changing the type between A and M replaces the widget, which is why the control is looked up
    // again after each change. Its position must be kept.
    full->LlistaTipus()->setCurrentIndex(full->LlistaTipus()->findData("M"));
    EXPECT_NE(qobject_cast<tZ72Memo*>(Control(d, "CAMPO_EXTRA_CAMPO1")), nullptr);
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_CAMPO1")->pos(), QPoint(150, 200));
    full->LlistaTipus()->setCurrentIndex(full->LlistaTipus()->findData("A"));
    EXPECT_NE(qobject_cast<tZ72Edit*>(Control(d, "CAMPO_EXTRA_CAMPO1")), nullptr);
    full->LlistaTipus()->setCurrentIndex(full->LlistaTipus()->findData("F"));
    // A date has a fixed length of 8, replacing the 10 the new field began with, so the same width
    // rule gives 8 * 8 + 7 = 71.
    EXPECT_EQ(d->cExtraControls->EstructuraBD.back().Longitud, 8);
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_CAMPO1")->width(), 71);
    EXPECT_FALSE(full->GridValors()->isEnabled());
    // A second new field is CAMPO2.
    d->BotoCamp->click();
    // The field joins the working list as soon as the button is pressed, before it has a place.
    // Going back to the arrow must therefore take it out again.
    EXPECT_EQ(d->cExtraControls->EstructuraBD.back().NomCamp, "CAMPO2");
    // Dropped outside the area: the addition is given up with its field.
    d->BotoFletxa->click();
    EXPECT_EQ(IndexCampEstructura(d->cExtraControls->EstructuraBD, "CAMPO2"), -1);
    EXPECT_EQ(d->OperacioFrame, opSeleccio);

    // Deleting from the frame keeps the field, unplaced; from the tree it goes from the list.
    QTest::mousePress(Control(d, "CAMPO_EXTRA_CAMPO1"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(Control(d, "CAMPO_EXTRA_CAMPO1"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The key goes to the frame, so just the control is removed: the field stays in the list and
    // in the tree without a position.
    QTest::keyClick(d, Qt::Key_Delete);
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_CAMPO1"), nullptr);
    EXPECT_GE(IndexCampEstructura(d->cExtraControls->EstructuraBD, "CAMPO1"), 0);
    EXPECT_EQ(Nodes(e->GrupCamps()).last(), "CAMPO1");
    {
        RespostesMissatges respostes({"Si"}, "Si");
        selecciona({e->GrupCamps()->child(1)});  // ZONA
        // Removing through the tree takes the field out of the design together with its control,
        // and so asks for confirmation first. The fields after it move up, leaving NOTAS at index
        // 1.
        e->EliminarObjecte(true);
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(Nodes(e->GrupCamps()), QStringList({"PERSONA", "NOTAS", "LIBRE", "CAMPO1"}));
    EXPECT_EQ(d->cExtraControls->EstructuraBD[1].NomCamp, "NOTAS");
    EXPECT_EQ(d->cExtraControls->EstructuraBD[1].Tipus, u'M');
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_ZONA"), nullptr);
    // Dragging the third field onto the first puts it first, with its properties.
    e->MouNodeCamp(e->GrupCamps()->child(2), e->GrupCamps()->child(0));
    // LIBRE was third after ZONA went. Its length and decimals must come along with the name.
    EXPECT_EQ(d->cExtraControls->EstructuraBD[0].NomCamp, "LIBRE");
    EXPECT_EQ(d->cExtraControls->EstructuraBD[0].Longitud, 10);
    EXPECT_EQ(d->cExtraControls->EstructuraBD[0].Decimals, 2);
    // None of it is in the shared model.
    EXPECT_EQ(IndexCampEstructura(model->EstructuraBD, "ZONA"), 1);
    EXPECT_EQ(IndexCampEstructura(model->EstructuraBD, "PERSONA"), -1);
}

TEST_P(DissenyCampsExtra, ExportAndImportOfTheLayout)
{
    TZ72cExtraFrame* d = ObreDisseny();
    ASSERT_NE(d, nullptr);
    auto* c = d->FinestraObjectes;
    const QString fitxer = carpeta.filePath("disseny");
    // Takes the place of the file dialog. The name has no extension, so the check for .XML below
    // also shows that the export adds it.
    TZ72CampsExtraFinestraDlgContenidora::OnDemanaFitxer = [&](bool) { return fitxer; };
    c->BotoExportarClick();
    ASSERT_TRUE(QFile::exists(fitxer + ".XML"));
    // Needs xmllint on the path. If the program cannot be started, execute returns a negative
    // number and the check fails too.
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", fitxer + ".XML"}), 0);
    // An existing file is replaced only when the user agrees.
    {
        QFile f(fitxer + ".XML");
        // Opening for writing empties the file, so the exported layout is replaced by a text that
        // can be recognised if the export leaves it alone.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    {
        RespostesMissatges respostes({"No"}, "No");
        EXPECT_FALSE(c->ExportaA(fitxer + ".XML"));
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    {
        QFile f(fitxer + ".XML");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "abc");
    }
    {
        RespostesMissatges respostes({"Si"}, "Si");
        EXPECT_TRUE(c->ExportaA(fitxer + ".XML"));
    }
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", fitxer + ".XML"}), 0);
    // A file that cannot be created is reported.
    {
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        // The folder does not exist, so the file cannot be opened for writing; the export answers
        // false after one message.
        EXPECT_FALSE(c->ExportaA(carpeta.filePath("no/existe/disseny.xml")));
        EXPECT_EQ(respostes.Textos.size(), 1);
    }

    // Imports: not a layout, a layout with a refused name or length: text 3763, nothing changes.
    const QByteArray dolents[] = {
        "<?xml version=\"1.0\"?><cfg_busca/>",
        "no xml",
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>1MAL</nombre>"
        "<tipo>A</tipo><longitud>5</longitud></defcampo></estructuraBD><hoja><nombre>X</nombre></hoja></c_extra>",
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>LARGO</nombre>"
        "<tipo>A</tipo><longitud>300</longitud></defcampo></estructuraBD><hoja><nombre>X</nombre></hoja></c_extra>",
        "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>NOTA</nombre>"
        "<tipo>A</tipo><longitud>5</longitud></defcampo><defcampo><nombre>Nota</nombre><tipo>A</tipo><longitud>5</longitud>"
        "</defcampo></estructuraBD><hoja><nombre>X</nombre></hoja></c_extra>",
    };
    // A copy taken before the loop, so each refused file is measured against the same starting
    // list.
    const tZ72cExtraEstructura abans = d->cExtraControls->EstructuraBD;
    for (const QByteArray& dolent : dolents) {
        QFile f(carpeta.filePath("dolent.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dolent);
        // Closing writes the buffered bytes to disk. Without it the import could read an
        // incomplete file and be refused for the wrong reason.
        f.close();
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        EXPECT_FALSE(c->ImportaDe(f.fileName())) << dolent.constData();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(respostes.Textos.first(), TextImportacioIncorrecta());
        EXPECT_EQ(d->cExtraControls->EstructuraBD, abans);
        EXPECT_NE(Control(d, "CAMPO_EXTRA_CONTACTO"), nullptr);
    }
    // A good file replaces the working layout, trees and controls.
    {
        // The block ends the life of this file object, which closes the file before the import
        // below reads it.
        QFile f(carpeta.filePath("bo.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD><defcampo><nombre>RUTA</nombre>"
                "<tipo>A</tipo><longitud>12</longitud></defcampo></estructuraBD><hoja><nombre>Rutas</nombre>"
                "<editor><x>20</x><y>20</y><campo>RUTA</campo></editor></hoja></c_extra>");
    }
    // The import works on the designer's copy: CONTACTO disappears from the design area, while the
    // shared model has no RUTA yet.
    EXPECT_TRUE(c->ImportaDe(carpeta.filePath("bo.xml")));
    EXPECT_EQ(Nodes(c->DlgEstructura->GrupCamps()), QStringList({"RUTA"}));
    EXPECT_NE(Control(d, "CAMPO_EXTRA_RUTA"), nullptr);
    EXPECT_EQ(Control(d, "CAMPO_EXTRA_CONTACTO"), nullptr);
    EXPECT_EQ(IndexCampEstructura(model->EstructuraBD, "RUTA"), -1);  // until accepted
}

TEST_P(DissenyCampsExtra, AcceptStoresCancelAndRefusalChangeNothing)
{
    // Copies of the field list and the stored document, taken before any designer is opened. The
    // cancelled and the refused design are both compared with them.
    const tZ72cExtraEstructura inicial = model->EstructuraBD;
    const QString docInicial = DocumentGuardat();
    ASSERT_FALSE(docInicial.isEmpty());

    // Cancelled: the window goes back to its pages, nothing changed.
    {
        TZ72cExtraFrame* d = ObreDisseny();
        ASSERT_NE(d, nullptr);
        d->BotoCamp->click();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
        // The new field is already in the working copy at this point, so leaving with Esc has
        // something to throw away.
        QTest::keyClick(d, Qt::Key_Escape);
        Processa();
        EXPECT_EQ(DissenyadorObert(f.get()), nullptr);
        EXPECT_EQ(model->EstructuraBD, inicial);
        EXPECT_FALSE(TeColumna("CAMPO1"));
        EXPECT_EQ(DocumentGuardat(), docInicial);
        EXPECT_NE(f->PageControl->findChild<QWidget*>("CAMPO_EXTRA_CONTACTO"), nullptr);
    }
    // Refused by the table's rules (a reserved word): the text of 3732, the designer stays.
    {
        TZ72cExtraFrame* d = ObreDisseny();
        ASSERT_NE(d, nullptr);
        d->BotoCamp->click();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
        auto* full = d->FinestraObjectes->DlgPropietats;
        full->Editor("camp")->setText("SELECT");
        QTest::keyClick(full->Editor("camp"), Qt::Key_Return);
        // The property sheet accepts the word, because its characters obey the naming rules. The
        // refusal comes later, when the design is accepted and checked against the rules of the
        // table.
        ASSERT_EQ(d->cExtraControls->EstructuraBD.back().NomCamp, "SELECT");
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        QTest::keyClick(d, Qt::Key_Return);
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().startsWith(TextDissenyIncorrecte()));
        // The same designer must still be open, so the user can correct the name instead of losing
        // the work.
        EXPECT_EQ(DissenyadorObert(f.get()), d);
        EXPECT_EQ(model->EstructuraBD, inicial);
        EXPECT_EQ(DocumentGuardat(), docInicial);
        EXPECT_FALSE(TeColumna("SELECT"));
        d->BotoESCClick();
        Processa();
    }
    // Accepted: two new fields placed and named; the table has the columns, the layout is
    // stored and the window's extra page shows them.
    {
        TZ72cExtraFrame* d = ObreDisseny();
        ASSERT_NE(d, nullptr);
        auto* full = d->FinestraObjectes->DlgPropietats;
        d->BotoCamp->click();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
        // No node is selected by hand: a control just placed is the selected one, so the sheet
        // already shows the new field.
        full->Editor("camp")->setText("RUTA");
        QTest::keyClick(full->Editor("camp"), Qt::Key_Return);
        full->Editor("longitud")->setText("12");
        QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
        d->BotoCamp->click();
        // This second field is called CAMPO1, not CAMPO2, because the first one has been renamed
        // to RUTA and its name is free again.
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 230));
        full->LlistaTipus()->setCurrentIndex(full->LlistaTipus()->findData("N"));
        full->Editor("longitud")->setText("8");
        QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
        full->Editor("decimals")->setText("2");
        QTest::keyClick(full->Editor("decimals"), Qt::Key_Return);
        d->FinestraObjectes->BotoINT->click();
        Processa();
        EXPECT_EQ(DissenyadorObert(f.get()), nullptr);
        EXPECT_TRUE(TeColumna("RUTA"));
        EXPECT_TRUE(TeColumna("CAMPO1"));
        EXPECT_GE(IndexCampEstructura(model->EstructuraBD, "RUTA"), 0);
        const tZ72cExtraEstructuraCamp& n = model->EstructuraBD[size_t(IndexCampEstructura(model->EstructuraBD, "CAMPO1"))];
        EXPECT_EQ(n.Tipus, u'N');
        EXPECT_EQ(n.Longitud, 8);
        EXPECT_EQ(n.Decimals, 2);
        EXPECT_TRUE(DocumentGuardat().contains("RUTA"));
        // The window has rebuilt its extra page from the accepted layout: the new edit is bound to
        // its column, unlike the edits of the designer, and is found in the window's own list.
        auto* ruta = f->PageControl->findChild<tZ72Edit*>("CAMPO_EXTRA_RUTA");
        ASSERT_NE(ruta, nullptr);
        EXPECT_EQ(ruta->CampTaula, "RUTA");
        EXPECT_TRUE(f->vLlistaObj.contains(ruta));
    }
}

// The line dialog in design use (what the company options open for KDLIN): a field dragged from
// its tool button onto the design area is placed where it was released, named in the sheet and
// accepted: the lines table has the column and the dialog closes with OK, saying so. A drag let go
// outside every design area adds nothing; Esc leaves table and layout as they were.
TEST_P(DissenyCampsExtra, LineDialogDesignsTheLinesFieldsDraggedFromTheTools)
{
    // The options come in by reference and belong to the caller, because the dialog can write its
    // answer into them. The caller also owns the dialog returned, which is shown without blocking
    // so that the test can drive it.
    const auto obre = [](tZ72Opcions& o) {
        o.fPosaValorOpcio("Configuracion", "S");
        o.fPosaValorOpcio("Tabla", "KDLIN");
        o.fPosaValorOpcio("Color", 358917);
        o.fPosaValorOpcio("Tag", 39529);
        auto* m = CreaFinestra<tZ72MantaF>(21056, o);
        m->show();
        Processa();
        return m;
    };
    // The same catalogue query as TeColumna, for the lines table.
    const auto teColumnaLinies = [this](const QString& camp) {
        const QString sql = EsMySQL() ? QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                       "AND UPPER(TABLE_NAME) = 'KDLIN' AND UPPER(COLUMN_NAME) = '%1'")
                                      : QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KDLIN' "
                                                       "AND TRIM(RDB$FIELD_NAME) = '%1'");
        return Valor(sql.arg(camp)).toInt() > 0;
    };
    const int n = context.QuinaTaulaEs("KDLIN");
    ASSERT_GE(n, 0);
    tZ72cExtraControls* linies = context.Taules[size_t(n)].cExtraControls.get();
    ASSERT_NE(linies, nullptr);
    const tZ72cExtraEstructura inicial = linies->EstructuraBD;

    // Cancelled with Esc after a drop: the dialog closes, nothing is stored.
    {
        tZ72Opcions o;
        // Declared after the options, so the dialog is destroyed before them.
        std::unique_ptr<tZ72MantaF> m(obre(o));
        TZ72cExtraFrame* d = m->cDissenyExtraFrame;
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(m->BotoINT->isEnabled());
        QScrollArea* area = d->ScrollBoxActiu();
        ASSERT_NE(area, nullptr);
        // Arrossega takes offsets from the press point, so the target is the distance on the
        // screen between point (60, 40) of the visible area and the middle of the tool button,
        // where the press is made.
        const QPoint desti = area->viewport()->mapToGlobal(QPoint(60, 40)) - d->BotoCamp->mapToGlobal(QPoint(17, 17));
        Arrossega(d->BotoCamp, QPoint(17, 17), {QPoint(10, 10), desti});
        ASSERT_EQ(d->cExtraControls->EstructuraBD.size(), inicial.size() + 1);
        // In this dialog Esc in the designer closes the whole window, whereas over the customers
        // window it only gives the pages back.
        QTest::keyClick(d, Qt::Key_Escape);
        Processa();
        EXPECT_FALSE(m->isVisible());
        EXPECT_NE(m->result(), mrOk);
        EXPECT_EQ(linies->EstructuraBD, inicial);
        EXPECT_FALSE(teColumnaLinies("CAMPO1"));
        EXPECT_FALSE(o.ExisteixOpcio("Cambio_Estructura"));
    }
    // A drag let go outside the design area is given up; one let go on it places the field there.
    {
        tZ72Opcions o;
        std::unique_ptr<tZ72MantaF> m(obre(o));
        TZ72cExtraFrame* d = m->cDissenyExtraFrame;
        ASSERT_NE(d, nullptr);
        QScrollArea* area = d->ScrollBoxActiu();
        const QPoint inici = d->BotoCamp->mapToGlobal(QPoint(17, 17));
        // The button is let go 24 pixels below the press point, which is not on a design area. The
        // field added when the drag began has to go, and the arrow becomes the active tool again.
        Arrossega(d->BotoCamp, QPoint(17, 17), {QPoint(0, 12), QPoint(0, 24)});
        EXPECT_EQ(d->cExtraControls->EstructuraBD, inicial) << "a drop off the design area adds nothing";
        EXPECT_TRUE(d->BotoFletxa->isChecked());
        EXPECT_EQ(d->OperacioFrame, opSeleccio);

        Arrossega(d->BotoCamp, QPoint(17, 17), {QPoint(10, 10), area->viewport()->mapToGlobal(QPoint(60, 40)) - inici});
        ASSERT_EQ(d->cExtraControls->EstructuraBD.size(), inicial.size() + 1);
        const QString nou = d->cExtraControls->EstructuraBD.back().NomCamp;
        QWidget* control = Control(d, QStringLiteral("CAMPO_EXTRA_") + nou);
        ASSERT_NE(control, nullptr);
        // The drop point is given in the visible area, while the control's position counts from
        // the interior widget. mapFrom translates between them and allows for any scrolling.
        EXPECT_EQ(control->pos(), area->widget()->mapFrom(area->viewport(), QPoint(60, 40)));
        EXPECT_EQ(d->OperacioFrame, opSeleccio);
        auto* full = d->FinestraObjectes->DlgPropietats;
        full->Editor("camp")->setText("LOTE");
        QTest::keyClick(full->Editor("camp"), Qt::Key_Return);
        full->Editor("longitud")->setText("12");
        QTest::keyClick(full->Editor("longitud"), Qt::Key_Return);
        d->FinestraObjectes->BotoINT->click();
        Processa();
        EXPECT_FALSE(m->isVisible());
        // The result must be OK although the design was accepted through the container's button,
        // not through the dialog's own.
        EXPECT_EQ(m->result(), mrOk);
        EXPECT_TRUE(teColumnaLinies("LOTE"));
        EXPECT_GE(IndexCampEstructura(linies->EstructuraBD, "LOTE"), 0);
    }
    // The dialog hands the change back to its caller.
    tZ72Opcions o;
    o.fPosaValorOpcio("Configuracion", "S");
    o.fPosaValorOpcio("Tabla", "KDLIN");
    // The modal call below does not return until the dialog closes, so the steps are queued
    // beforehand and run inside its event loop.
    QTimer::singleShot(0, qApp, [] {
        auto* m = qobject_cast<tZ72MantaF*>(QApplication::activeModalWidget());
        // When something other than the expected designer is in front it is closed, as the modal
        // call would otherwise wait forever and hang the run.
        if (!m || !m->cDissenyExtraFrame) {
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        TZ72cExtraFrame* d = m->cDissenyExtraFrame;
        // setChecked does not emit clicked, so the handler is called by hand. The same handler
        // serves the label and the field tool and goes by the button that is checked.
        d->BotoEtiqueta->setChecked(true);
        d->BotoFletxaClick();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 80));
        d->BotoCamp->setChecked(true);
        d->BotoFletxaClick();
        QTest::mouseClick(d->ScrollBoxActiu()->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
        d->BotoINTClick();
    });
    EXPECT_EQ(MostraFinestraModalAmbOpcions<tZ72MantaF>(21056, o), mrOk);
    // The caller learns through this option that the table's structure has changed. After the
    // cancelled design it must be absent.
    EXPECT_EQ(o.fBuscaValorOpcio("Cambio_Estructura").toString(), "S");
    // LOTE is already stored from the step before, so the field added now takes the first free
    // name, CAMPO1.
    EXPECT_TRUE(teColumnaLinies("CAMPO1"));
}

// Parameterized tests run only through an instantiation, which this line supplies for the database
// engines. The ReglesDisseny tests need no database and run without it.
EMPRESA_PROVA_MOTORS(DissenyCampsExtra);

}  // namespace
