// The floor-plan windows on a real company: the designer places and numbers tables, keeps a
// reader from editing and saves the plan on accepting; the table dialog refuses repeated numbers
// and too many chairs; the live map paints the tables' states and follows the documents saved.
#include "EmpresaProva.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Taules.Dibuix.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "VQ.Taules.Execucio.h"
#include "VQ.Taules.Generador.h"
#include "VQ.Taules.Generador.Propietats.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// Drives the real windows with mouse clicks, key handlers and direct calls, then checks the data
// behind the sprites and the rows in KDMES. Every test shares a message hook that records each
// text in fMissatges and answers with fResposta, so a test picks the user's answer before the step
// that asks. Plans and documents a window must find already stored are inserted by SQL before Obre
// opens it, because Obre returns once the objects are loaded. The fixture derived from this one
// reuses all of that to check which zone the live map opens on.
class FinestresTaules : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The answer is read when the message appears, not when the hook is set, so a test can
        // change fResposta between steps.
        OnMissatgeTaules = [this](const QString& parTexte, int, int) {
            fMissatges << parTexte;
            return fResposta;
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        OnMissatgeTaules = nullptr;
        // The access level is shared by the whole process. Without this reset, the test that
        // lowers it would leave the next one with a read-only designer.
        SetConsultaNivellAcces([](int) { return AcTotal; });
        EmpresaProva::TearDown();
    }

    // Opens a window and returns it once its objects are loaded. The caller owns it, and the tests
    // wrap it in a unique_ptr.
    template <class T>
    T* Obre()
    {
        // The designer gets 50008 and any other window 50003. The reader test relies on this,
        // since it lowers the access level for 50008 alone.
        T* f = CreaFinestra<T>(T::staticMetaObject.className() == QByteArray("TVQTADEFF") ? 50008 : 50003, tZ72Opcions());
        // The fixed size matters: the live map decides from the room it has whether its zone
        // buttons fit.
        f->resize(1000, 640);
        f->show();
        // Loading finishes in the event loop, so events are pumped for up to five rounds, stopping
        // as soon as the flag is set.
        for (int i = 0; i < 5 && !f->CarregatsObjectes; ++i)
            QCoreApplication::processEvents();
        // This has to be an EXPECT, because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(f->CarregatsObjectes);
        return f;
    }

    QStringList fMissatges;
    int fResposta = mrOk;
};

// The cast is unchecked, so the sprite must be a table and not a wall or an ornament.
int NumeroTaula(tZ72Sprite* s)
{
    return static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(s))->NumTaula;
}

}  // namespace

TEST_P(FinestresTaules, TheDesignerNumbersNewTablesAndSavesOnAccepting)
{
    std::unique_ptr<TVQTADEFF> f(Obre<TVQTADEFF>());
    // Nothing has been stored yet, and the designer still opens with one zone to draw on.
    ASSERT_EQ(f->LlistaZones.size(), 1);
    EXPECT_EQ(f->ZonaActiva()->OperacioCursor(), tZ72OPZ_Seleccio);
    QTest::mouseClick(f->BtnMesas, Qt::LeftButton);
    ASSERT_EQ(f->EinaActiva(), TVQTADEFF::eiMesa);
    tZ72ZonaAmbSprites* z0 = f->ZonaActiva();
    ASSERT_NE(z0->SpriteCursor, nullptr);
    // The template's smallest size, its height by 1.33.
    const QSize minima = MidaMinimaTaulaPlantilla(*f->DadesPredefinidesMesa, 3, f->EscalaPla());
    EXPECT_EQ(z0->SpriteCursor->Width(), minima.width());
    // Integer arithmetic, multiplied before dividing: a height of 75 would give 9975 / 100 = 99.
    EXPECT_EQ(z0->SpriteCursor->Height(), minima.height() * 133 / 100);
    // One table is placed by a real click and the next through the handler directly; they become
    // tables 1 and 2.
    QTest::mouseClick(z0, Qt::LeftButton, {}, QPoint(150, 150));
    f->OperacioAltaObjecte(z0, Qt::LeftButton, 400, 120);
    // A second zone: numbering goes on past the numbers used elsewhere.
    tZ72ZonaAmbSprites* z1 = f->AfegeixZona();
    // Adding a zone also makes it the active one.
    EXPECT_EQ(f->IndexZonaActiva, 1);
    f->OperacioAltaObjecte(z1, Qt::LeftButton, 50, 50);
    QList<int> numeros;
    for (tZ72Sprite* s : f->SpritesTaules())
        numeros << NumeroTaula(s);
    // The list spans both zones although the second is active: 1 and 2 come from the first zone, 3
    // from the second.
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(f->TestTaulaRepetida(2));
    // A wall and an ornament on zone 1; the right button goes back to the pointer.
    f->ActivaEina(TVQTADEFF::eiParedSuelo);
    f->OperacioAltaObjecte(z1, Qt::LeftButton, 10, 300);
    f->ActivaEina(TVQTADEFF::eiOrnament);
    f->OperacioAltaObjecte(z1, Qt::LeftButton, 600, 300);
    f->OperacioAltaObjecte(z1, Qt::RightButton, 0, 0);
    EXPECT_EQ(f->EinaActiva(), TVQTADEFF::eiPunter);
    // Ctrl+C on a selected round table makes the next tables round, numbered automatically.
    f->IndexZonaActiva = 0;
    f->MostraZonaActiva();
    tZ72Sprite* primera = z0->LlistaSprites->Items().first();
    static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(primera))->EsRodona = true;
    primera->EdicioMostraMarquesSeleccio(tZ72SPRM_Si);
    int key = Qt::Key_C;
    f->FormKeyDown(key, Qt::ControlModifier);
    EXPECT_EQ(f->EinaActiva(), TVQTADEFF::eiMesa);
    EXPECT_TRUE(f->DadesPredefinidesMesa->EsRodona);
    // Number 0 in the template asks for automatic numbering. Had the copy kept its source's
    // number, the next table would repeat it.
    EXPECT_EQ(f->DadesPredefinidesMesa->NumTaula, 0);
    f->OperacioAltaObjecte(z0, Qt::LeftButton, 700, 200);
    // The sprite that follows the cursor sits in the same list and may be last; in that case the
    // new table is the one just before it.
    EXPECT_EQ(NumeroTaula(z0->LlistaSprites->Items().last() == z0->SpriteCursor
                              ? z0->LlistaSprites->Items()[z0->LlistaSprites->Count() - 2]
                              : z0->LlistaSprites->Items().last()),
              4);
    // Accepting saves without asking.
    QTest::mouseClick(f->Aceptar, Qt::LeftButton);
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join(u'|').toStdString();
    const tVQPla pla = CarregaPla(Empresa());
    ASSERT_EQ(pla.size(), 2);
    // Tables 1, 2 and 4. The cursor's sprite is not saved with the plan; the other zone holds
    // table 3, the wall and the ornament.
    EXPECT_EQ(pla[0].Objectes.size(), 3);
    EXPECT_EQ(pla[1].Objectes.size(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES WHERE M_TIPO_REG='M'")).toInt(), 4);
    // Shape 2 is the round one, so the roundness copied with Ctrl+C reached the database.
    EXPECT_EQ(Valor(QStringLiteral("SELECT M_FORMA FROM KDMES WHERE M_NUMERO=4")).toInt(), 2);
}

TEST_P(FinestresTaules, ClosingTheDesignerAsksAndAReaderOnlyLooks)
{
    std::unique_ptr<TVQTADEFF> f(Obre<TVQTADEFF>());
    f->ActivaEina(TVQTADEFF::eiMesa);
    // An unsaved table gives the designer something to ask about on closing.
    f->OperacioAltaObjecte(f->ZonaActiva(), Qt::LeftButton, 20, 20);
    fResposta = mrCancel;
    // Cancel keeps the window open with its changes, so the same window can be closed again below
    // with another answer.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(fMissatges.size(), 1);
    fResposta = mrNo;
    EXPECT_TRUE(f->close());
    // Answering No closes the window without writing, so the new table leaves no row.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES")).toInt(), 0);
    f.reset();

    // Inserted by SQL, since a reader could not draw the table to look at.
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_POS_HOR,M_POS_VER,M_ANCHURA,M_ALTURA) "
                           "VALUES (1,'M',0,8,100,100,1500,1500)"));
    SetConsultaNivellAcces([](int parCodi) { return parCodi == 50008 ? AcLectura : AcTotal; });
    // Emptied so that the check at the end counts the reader's messages alone.
    fMissatges.clear();
    std::unique_ptr<TVQTADEFF> lector(Obre<TVQTADEFF>());
    EXPECT_EQ(lector->SpritesTaules().size(), 1);
    EXPECT_EQ(lector->ZonaActiva()->OperacioCursor(), tZ72OPZ_NoEdicio);
    EXPECT_FALSE(lector->Aceptar->isEnabled());
    EXPECT_FALSE(lector->BtnMesas->isEnabled());
    int key = Qt::Key_M;
    // The keyboard is a second way to pick a tool, so disabling the buttons is not enough: the key
    // must leave the pointer active too.
    lector->FormKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(lector->EinaActiva(), TVQTADEFF::eiPunter);
    // A reader has nothing to save, so closing succeeds without a question.
    EXPECT_TRUE(lector->close());
    EXPECT_TRUE(fMissatges.isEmpty());
}

TEST_P(FinestresTaules, TheTableDialogRefusesRepeatedNumbersAndTooManyChairs)
{
    tVQDadesDibuixMesa mesa;
    mesa.NumTaula = 5;
    TVQTADEFTF d(nullptr, 50301, tZ72Opcions());
    d.ExecutaFormCreate();
    // Stands in for the designer's check of the plan: number 9 counts as taken.
    d.TestTaulaRepetida = [](int n) { return n == 9; };
    bool petita = true;
    int engrandides = 0;
    // Called with true it just answers whether the table is too small for its chairs; called with
    // false it enlarges it. Counting the second kind alone shows whether a resize was really
    // carried out.
    d.ReferMidaTaulaSiCal = [&](bool parTest) {
        if (!parTest)
            ++engrandides;
        return petita;
    };
    d.IndicaDades(&mesa, false);
    EXPECT_EQ(d.NumCadires->text(), u"4");
    // A number another table has: refused with a message, nothing changes.
    d.NumTaula->setText(QStringLiteral("9"));
    d.BotoINT->click();
    EXPECT_EQ(fMissatges.size(), 1);
    // A result of 0 means the dialog has not been accepted and is still waiting for a correction.
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(mesa.NumTaula, 5);
    // 0 is refused without a message.
    d.NumTaula->setText(QStringLiteral("0"));
    EXPECT_FALSE(d.ValidaNumTaula());
    EXPECT_EQ(fMissatges.size(), 1);
    // More than 70 chairs: a message and 70.
    d.NumTaula->setText(QStringLiteral("6"));
    // Four numbers give the chairs of each side; 40 + 40 = 80 is over the limit.
    d.NumCadires->setText(QStringLiteral("40,40,0,0"));
    EXPECT_FALSE(d.ValidaNumCadires());
    EXPECT_EQ(d.NumCadires->text(), u"70");
    EXPECT_EQ(fMissatges.size(), 2);
    // Too small for 10 chairs: Cancel leaves the table as it was and the dialog open.
    d.NumCadires->setText(QStringLiteral("10"));
    fResposta = mrCancel;
    d.BotoINT->click();
    EXPECT_EQ(d.result(), 0);
    // The number field already holds a valid 6, yet neither value reaches the table: nothing is
    // written until every check has passed.
    EXPECT_EQ(mesa.TotalCadires, 4);
    EXPECT_EQ(mesa.NumTaula, 5);
    EXPECT_EQ(engrandides, 0);
    // OK enlarges it and accepts.
    fResposta = mrOk;
    // Chairs given side by side add up, 2 + 1 + 1 + 2 = 6, and turn automatic placing off.
    d.NumCadires->setText(QStringLiteral("2,1,1,2"));
    d.BotoINT->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(engrandides, 1);
    EXPECT_EQ(mesa.NumTaula, 6);
    EXPECT_EQ(mesa.TotalCadires, 6);
    EXPECT_FALSE(mesa.TQCadiresPosicionamentAutomatic);
    EXPECT_EQ(mesa.TQCadiresBottom, 2);
    // A template accepts any number.
    tVQDadesDibuixMesa plantilla;
    TVQTADEFTF t(nullptr, 50301, tZ72Opcions());
    t.ExecutaFormCreate();
    // Every number counts as repeated here, so acceptance can only come from the template flag
    // passed to IndicaDades.
    t.TestTaulaRepetida = [](int) { return true; };
    t.IndicaDades(&plantilla, true);
    t.NumTaula->setText(QStringLiteral("9"));
    t.RadioRodona->setChecked(true);
    t.BotoINT->click();
    EXPECT_EQ(t.result(), int(QDialog::Accepted));
    EXPECT_EQ(plantilla.NumTaula, 9);
    EXPECT_TRUE(plantilla.EsRodona);
}

TEST_P(FinestresTaules, TheZoneAndWallDialogsEditInPlace)
{
    tVQDadesDibuixZona zona;
    TVQTADEFZF z(nullptr, 50301, tZ72Opcions());
    z.ExecutaFormCreate();
    // The dialog asks its owner how many zones there are; with one left, the button that removes a
    // zone is disabled.
    z.NombreZones = [] { return 1; };
    z.IndicaDades(&zona);
    EXPECT_FALSE(z.Boto2LinB->isEnabled());  // the last zone cannot go
    z.NomZona->setText(QStringLiteral("Terraza"));
    z.EscalaCadiresiPlats->setValue(5);
    z.EscullImatge(203);
    z.BotoINT->click();
    EXPECT_EQ(z.result(), int(QDialog::Accepted));
    EXPECT_EQ(zona.Nom, u"Terraza");
    EXPECT_EQ(zona.EscalaCadiraiPlats, 5);
    EXPECT_EQ(zona.Dibujo, 203);

    tVQDadesDibuixParedSuelo paret;
    TVQTADEFPF p(nullptr, 50301, tZ72Opcions());
    p.ExecutaFormCreate();
    p.IndicaDades(&paret, false);
    // A new wall starts without a frame and with a shape that has no slanted width, so both
    // controls begin disabled.
    EXPECT_FALSE(p.BotoColorMarc->isEnabled());
    EXPECT_FALSE(p.AmpleParetInclinada->isEnabled());
    p.ComboBoxForma->setCurrentIndex(3);
    p.AmpleMarc->setValue(10);
    // The controls follow the choices at once, before the dialog is accepted.
    EXPECT_TRUE(p.BotoColorMarc->isEnabled());
    EXPECT_TRUE(p.AmpleParetInclinada->isEnabled());
    p.BotoINT->click();
    // The list counts from 0 and the stored shape from 1, so index 3 is saved as 4.
    EXPECT_EQ(paret.Forma, 4);
    // The stored width is on another scale than the control: 10 on screen is kept as 99.
    EXPECT_EQ(paret.AnchoMarco9999, 99);
}

TEST_P(FinestresTaules, TheLiveMapPaintsTheStatesOfTheOpenDocuments)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NOMBRE) VALUES (1,'Z',0,'Sala')"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NOMBRE) VALUES (2,'Z',1,'Terraza')"));
    // Ids start at 3 because the zone rows took 1 and 2. The tables stand 2500 apart and are 2000
    // wide, so they do not overlap.
    for (int t = 1; t <= 3; ++t)
        Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,"
                               "M_POS_VER,M_ANCHURA,M_ALTURA) VALUES (%1,'M',0,%2,1,4,%3,1000,2000,2500)")
                    .arg(t + 2)
                    .arg(t)
                    .arg(t * 2500));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,M_POS_VER,"
                           "M_ANCHURA,M_ALTURA) VALUES (9,'M',1,20,2,6,1000,1000,2500,3000)"));
    // State 'F' must show as etFacturat, and the document's name as the second line of the table's
    // text.
    Executa(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_NOMBRE,V_TOTAL,V_NUM_DOC) VALUES (1,2,'F','PEREZ',30,0)"));
    std::unique_ptr<TVQTAEXEF> f(Obre<TVQTAEXEF>());
    ASSERT_EQ(f->LlistaZones.size(), 2);
    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_EQ(f->Timer1->interval(), 7000);
    tZ72Sprite* t2 = f->SpriteTaula(2);
    ASSERT_NE(t2, nullptr);
    // This pointer is used again after the refresh below, so a refresh must update the table's
    // data in place and not replace it.
    auto* m2 = static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(t2));
    EXPECT_EQ(m2->EstatsTaula, (tConjuntEstatsTaula{etFacturat}));
    EXPECT_EQ(m2->Info, QStringLiteral("2\rPEREZ"));
    // Three tables in the active zone less the one with a document; table 20 in the other zone is
    // not counted.
    EXPECT_EQ(f->TaulesLliures(), 2);
    EXPECT_TRUE(f->Lcolor[0]->text().contains(QStringLiteral("(2)")));
    // Buttons of 161 pixels per zone do not fit beside the legend on this screen: the selector does.
    EXPECT_TRUE(f->BotonsZona.isEmpty());
    EXPECT_TRUE(f->PanelSelZona->isVisible());
    EXPECT_FALSE(f->BotoAnteriorZ->isEnabled());
    EXPECT_TRUE(f->BotoSeguentZ->isEnabled());
    // A new document on table 1 shows at the next refresh; the amount mode shows totals.
    Executa(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_TOTAL,V_NUM_DOC) VALUES (2,1,'C',12,0)"));
    // Called directly so the test need not wait for the seven-second timer.
    f->CarregaEstatTaules();
    EXPECT_EQ(static_cast<tVQDadesDibuixMesa*>(TVQTAABSF::DadesSprite(f->SpriteTaula(1)))->EstatsTaula,
              (tConjuntEstatsTaula{etCobrat}));
    EXPECT_EQ(f->TaulesLliures(), 1);
    f->CanviaModeInfo();
    EXPECT_TRUE(m2->Info.endsWith(QStringLiteral(" €")));
    // The table picture is rebuilt on a change and kept otherwise.
    f->ZonaActiva()->grab();
    const qint64 clau = t2->Dibuix.cacheKey();
    f->ZonaActiva()->grab();
    EXPECT_EQ(t2->Dibuix.cacheKey(), clau);
    // The next-zone button switches the zone.
    f->BotoSeguentZ->click();
    EXPECT_EQ(f->IndexZonaActiva, 1);
    EXPECT_TRUE(f->LlistaZones[1]->isVisible());
    EXPECT_TRUE(f->grab().save(root.file(QStringLiteral("estat-mesas.png"))));
    // A refresh running when the window is asked to close closes it once it ends.
    f->fRefrescant = true;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->fVolTancar);
    // No real refresh is running to clear the flag, so the test does it before the window is
    // destroyed.
    f->fRefrescant = false;
}

TEST_P(FinestresTaules, TheTouchMapAnswersTheTablePicked)
{
    // Table t has t + 3 chairs, so each table has a different count and table 2 must answer 5.
    for (int t = 1; t <= 3; ++t)
        Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,"
                               "M_POS_VER,M_ANCHURA,M_ALTURA) VALUES (%1,'M',0,%1,1,%2,%3,1000,2000,2500)")
                    .arg(t)
                    .arg(t + 3)
                    .arg(t * 2500));
    std::unique_ptr<TVQTAEXEFTPT> f(Obre<TVQTAEXEFTPT>());
    int cadires = 0, comptades = 0;
    EXPECT_TRUE(f->ExisteixTaula(2, cadires, comptades));
    EXPECT_EQ(cadires, 5);
    EXPECT_FALSE(f->ExisteixTaula(99, cadires, comptades));
    // The number of tables is filled in even when the one asked for does not exist.
    EXPECT_EQ(comptades, 3);
    // A click on a table closes the map with its number; a click elsewhere does nothing.
    tZ72Sprite* s = f->SpriteTaula(3);
    ASSERT_NE(s, nullptr);
    // A point near the corner, off every table: the map stays open and the choice stays 0.
    QTest::mouseClick(s->ZonaAmbSprites, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f->TaulaEscollida, 0);
    // The centre of the sprite, in the coordinates of its zone.
    QTest::mouseClick(s->ZonaAmbSprites, Qt::LeftButton, {}, QPoint(s->X() + s->Width() / 2, s->Y() + s->Height() / 2));
    EXPECT_EQ(f->TaulaEscollida, 3);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
}

EMPRESA_PROVA_MOTORS(FinestresTaules);

namespace {

// The same plan as above in short: zone 0 with table 1, zone 1 with table 20.
class ZonaMapa : public FinestresTaules {};

}  // namespace

TEST_P(ZonaMapa, TheLiveMapOpensOnTheZoneOfTheSaleWindowsTable)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NOMBRE) VALUES (1,'Z',0,'Sala')"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NOMBRE) VALUES (2,'Z',1,'Terraza')"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,M_POS_VER,"
                           "M_ANCHURA,M_ALTURA) VALUES (3,'M',0,1,1,4,1000,1000,2000,2500)"));
    Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,M_PERSONAS,M_POS_HOR,M_POS_VER,"
                           "M_ANCHURA,M_ALTURA) VALUES (4,'M',1,20,2,6,1000,1000,2500,3000)"));
    std::unique_ptr<TVQTPV> tpv(new TVQTPV(nullptr, OperacioTPV, tZ72Opcions()));
    tpv->ExecutaFormCreate();
    VQTPV = tpv.get();
    // Declared after the window, so it runs before the window is destroyed, and VQTPV does not
    // point at a dead object even if the test leaves early.
    const auto restaura = qScopeGuard([] { VQTPV = nullptr; });
    struct Cas {
        const char* taula;
        int zona;
    } casos[] = {{"20", 1}, {"1", 0}, {"", 0}, {"77", 0}};
    // The zone is chosen while the map opens, so each case needs its own window. An empty or
    // unknown table number falls back to the first zone.
    for (const Cas& c : casos) {
        tpv->EditNumeroTaula->setText(QString::fromLatin1(c.taula));
        std::unique_ptr<TVQTAEXEF> f(Obre<TVQTAEXEF>());
        EXPECT_EQ(f->IndexZonaActiva, c.zona) << c.taula;
    }
    // Without a table, the zone the sale window remembers for its waiter.
    tpv->Dades().VQLlistaSessioVenedorZona = {QStringLiteral("3 1")};
    tpv->EditNumeroTaula->clear();
    tpv->EditNumeroCambreroVenedor->setText(QStringLiteral("3"));
    std::unique_ptr<TVQTAEXEF> f(Obre<TVQTAEXEF>());
    EXPECT_EQ(f->IndexZonaActiva, 1);
}

// A derived fixture is a suite of its own and needs its own instantiation; the tests of
// FinestresTaules are not run again through it.
EMPRESA_PROVA_MOTORS(ZonaMapa);
