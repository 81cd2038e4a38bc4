// The promotions window on every engine: the scope rebinds the code editor, a supplier reference
// is stored as the article's code with its prices shown, crossed bounds and bad codes are refused
// and nothing is saved, and a saved row holds only the code field of its scope.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentPRM.h"
#include "KD.Defs.Funcions.h"
#include "KD.Promocions.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using empresaprova::EmpresaProva;

namespace {

// The tests compare the list of message ids that Avisa gathers here with the ids they expect, so a
// refusal is checked by its reason and not only by the fact that nothing was saved.
class FinestraProva : public TKDPOMF {
public:
    using TKDPOMF::TKDPOMF;
    // Ids keep their order and repeats, so a message given twice fails a comparison with a list of
    // one.
    void Avisa(int id) override { Missatges.append(id); }
    QList<int> Missatges;
};

class FinestraPromocions : public EmpresaProva {
protected:
    void SetUp() override
    {
        // Set before the window exists: the tests type prices such as "0,95" and expect captions
        // such as "1,20", with the comma as decimal sign.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base only returns from the base method, so it has to be
        // asked for here; f then stays null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window takes its price decimals through the context, so the refresh must follow the
        // update. With 2 decimals a price of 1.2 shows as "1,20".
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2"));
        context.RefrescaValorsTaulaINI();
        // REF-77 leads to CAFE only through A_REF_PROV, and the second price is 0 on purpose, to
        // test the empty caption.
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_REF_PROV,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3,A_DTO_PV2) "
                               "VALUES ('CAFE','Café solo','REF-77',1.2,0,1.5,10)"));
        // An article with code 0 does exist, so the refusal of "0" is shown to come from the code
        // itself and not from a failed search.
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES ('0')"));
        // Section 120 is tested by its own number; section 200 gives department 2 its description,
        // "Cocina", while department 5 has no section at all.
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (120,'Bebidas')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (200,'Cocina')"));
        // Built without a parent, so nothing else deletes it: TearDown does.
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, 0, tZ72Opcions());
        f->resize(900, 640);
        f->show();
        QApplication::processEvents();
        f->ObraTaules();
    }
    void TearDown() override
    {
        // f is null when SetUp left early. Otherwise the tables are closed first, then the window
        // goes, and only then does the base take the company down.
        if (f) {
            f->TancaTaules();
            delete f;
        }
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // The name must be the object name of an existing tZ72Edit: findChild gives null for any
    // other, and the callers use the result unchecked.
    tZ72Edit* E(const char* nom) { return f->findChild<tZ72Edit*>(QLatin1String(nom)); }
    FinestraProva* f = nullptr;
};

TEST_P(FinestraPromocions, ScopeRebindsTheCodeEditor)
{
    f->Codigo_Numero->setText(QStringLiteral("CAFE"));
    f->Ambit->SetValorFitxer(QStringLiteral("A"));  // the scope already bound: the text stays
    EXPECT_EQ(f->Codigo_Numero->text(), QStringLiteral("CAFE"));
    struct Cas {
        const char* ambit;
        const char* camp;
        int longitud;
    } casos[] = {{"S", "O_COD_SEC", 3}, {"D", "O_COD_DEP", 1}, {"A", "O_COD_ART", 13}};
    // The order matters: the window starts on A, so beginning with S makes each step a real change
    // of scope, the last one back to A included.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.ambit);
        // Text is put in before each change so that the empty editor afterwards proves the
        // rebinding cleared it. "1" fits even the shortest length, the single digit of a
        // department.
        f->Codigo_Numero->setText(QStringLiteral("1"));
        f->Ambit->SetValorFitxer(QString::fromLatin1(c.ambit));
        EXPECT_EQ(f->Codigo_Numero->CampTaula, QString::fromLatin1(c.camp));
        EXPECT_EQ(f->Codigo_Numero->Longitud, c.longitud);
        EXPECT_TRUE(f->Codigo_Numero->text().isEmpty());
    }
}

TEST_P(FinestraPromocions, CodesAreCheckedForTheScope)
{
    struct Cas {
        const char* ambit;
        const char* valor;
        bool valid;
        const char* resultat;
        int missatge;
        const char* descripcio;
    } casos[] = {
        {"A", "REF-77", true, "CAFE", 0, "Café solo"},  // a supplier reference: the article's code
        {"A", "0", false, "", TextPromocioArticleZero, ""},
        {"A", "NADA", false, "", TextPromocioArticleNoTrobat, ""},
        {"S", "120", true, "120", 0, "Bebidas"},
        {"S", "121", false, "", TextPromocioSeccioNoTrobada, ""},
        {"D", "2", true, "2", 0, "Cocina"},
        {"D", "5", true, "5", 0, ""},  // a department without its first section still passes
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.ambit) + c.valor);
        // The whole list is compared for each case, so an id left from the case before would fail
        // this one.
        f->Missatges.clear();
        f->Ambit->SetValorFitxer(QString::fromLatin1(c.ambit));
        // The check may rewrite its argument, hence a variable: "REF-77" goes in and "CAFE" comes
        // out.
        QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(f->Codigo_NumeroValida(v, true), c.valid);
        // After a refusal the value left in v is not part of what is tested.
        if (c.valid) {
            EXPECT_EQ(v, QString::fromLatin1(c.resultat));
        }
        // A missatge of 0 in the table means that no message is expected; any other value must be
        // the only one given.
        EXPECT_EQ(f->Missatges, c.missatge ? QList<int>{c.missatge} : QList<int>{});
        // Refused codes must also blank the description: after REF-77 shows "Café solo", the next
        // case, "0", expects an empty caption.
        EXPECT_EQ(f->DescPromo->Caption(), QString::fromUtf8(c.descripcio));
    }
    // The table ended on the department scope, where REF-77 would not be looked up as an article.
    f->Ambit->SetValorFitxer(QStringLiteral("A"));
    QString v = QStringLiteral("REF-77");
    ASSERT_TRUE(f->Codigo_NumeroValida(v, false));
    EXPECT_EQ(f->P_VENTA[0]->Caption(), QStringLiteral("1,20"));
    EXPECT_EQ(f->P_VENTA[1]->Caption(), QString());  // a price of 0 shows empty
    EXPECT_EQ(f->DTO2->Caption(), QStringLiteral("10"));
}

TEST_P(FinestraPromocions, SavingChecksBoundsAndKeepsOneCodeField)
{
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("VERANO"));
    // No promotion has this name yet, so Return starts a creation; the events are processed before
    // the state is read.
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Estat() == etAlta || f->Estat() == etAltaPerReferencia) << respostes.Textos.join(" | ").toStdString();
    f->Ambit->SetValorFitxer(QStringLiteral("S"));
    f->Codigo_Numero->setText(QStringLiteral("120"));
    // From 10 to 2 the bounds are crossed, while the code 120 is good, so the quantities are the
    // only reason to refuse.
    E("CantMin")->setText(QStringLiteral("10"));
    E("CantMax")->setText(QStringLiteral("2"));
    f->BotoFINClick();
    EXPECT_EQ(f->Missatges, QList<int>{TextPromocioQuantitatsCreuades});
    // The record the creation made keeps its first values.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDPRM WHERE O_CANT_MAX IS NOT NULL OR O_COD_SEC IS NOT NULL")).toInt(), 0);

    f->Missatges.clear();
    // Equal bounds, 10 and 10, are not crossed and must pass.
    E("CantMax")->setText(QStringLiteral("10"));
    E("PVENTA1")->setText(QStringLiteral("0,95"));
    f->BotoFINClick();
    EXPECT_TRUE(f->Missatges.isEmpty());
    dal::Query q(Empresa(), QStringLiteral("SELECT O_AMBITO,O_COD_ART,O_COD_SEC,O_COD_DEP,O_CONFIRMA FROM KDPRM "
                                           "WHERE O_NOMPRO='VERANO'"));
    ASSERT_TRUE(q.Open());
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Value(0).toString().trimmed(), QStringLiteral("S"));
    // Null is asked for, not an empty text or zero: the code fields of the other scopes hold no
    // value at all.
    EXPECT_TRUE(q.Value(1).isNull());
    EXPECT_EQ(q.Value(2).toInt(), 120);
    EXPECT_TRUE(q.Value(3).isNull());
    // The test never touches this field, so "N" is what a new promotion gets by itself.
    EXPECT_EQ(q.Value(4).toString().trimmed(), QStringLiteral("N"));
    // The saved promotion, shown, is printed through the promotions list with its name, code and description.
    EXPECT_EQ(f->Estat(), etMostra);
    {
        const tZ72Opcions o = f->OpcionsLlistaPromocio(true);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRM")).toString(), QStringLiteral("S"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Nombre")).toString(), QStringLiteral("VERANO"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Codigo")).toString().trimmed(), QStringLiteral("120"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Descripcion")).toString(), QStringLiteral("Bebidas"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("{ImpresionDirecta}")).toString(), QStringLiteral("S"));
        // With false the option must be absent, not merely hold another value.
        EXPECT_FALSE(f->OpcionsLlistaPromocio(false).ExisteixOpcio(QStringLiteral("{ImpresionDirecta}")));
    }
    // INI on the shown promotion starts modifying at the scope, not at the name (the key).
    f->activateWindow();
    // The focus starts on the name, so finding it on the scope later can only be the work of
    // BotoINIClick.
    f->Codi->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etMostra);
    f->BotoINIClick();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Ambit));
    // Backspace on the scope of a new promotion gives the creation up: nothing stays.
    f->PosaTotEnBlanc();
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("OTOÑO"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Estat() == etAlta || f->Estat() == etAltaPerReferencia);
    f->Ambit->setFocus();
    QApplication::processEvents();
    // FormKeyDown takes the key by reference and sets it to 0 once it has dealt with it, so a
    // variable is needed and is checked below.
    int tecla = Qt::Key_Backspace;
    f->FormKeyDown(tecla, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f->Estat(), etBuit);
    // The creation had stored a row under this name, so a count of 0 shows that giving up removes
    // it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDPRM WHERE O_NOMPRO='OTOÑO'")).toInt(), 0);
    // The engine's number is in the name so that one engine's picture does not overwrite
    // another's; whether the save worked is not checked.
    f->grab().save(QDir::tempPath() + QStringLiteral("/promocion-%1.png").arg(int(GetParam())));
}

// Crossed bounds are refused whatever way the user saves: the confirm button or the end key.
// Every typed value stays, nothing is written; mended, it is saved.
TEST_P(FinestraPromocions, ARefusedSaveKeepsEveryTypedValue)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("VERANO"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Estat() == etAlta || f->Estat() == etAltaPerReferencia) << respostes.Textos.join(" | ").toStdString();
    f->Ambit->SetValorFitxer(QStringLiteral("S"));
    f->Codigo_Numero->setText(QStringLiteral("120"));
    E("CantMin")->setText(QStringLiteral("10"));
    E("CantMax")->setText(QStringLiteral("2"));
    E("PVENTA1")->setText(QStringLiteral("0,95"));
    struct Cami {
        const char* nom;
        std::function<void()> grava;
    };
    // Both ways run on the same window without a reset, so the second also shows that a refused
    // save can be tried again and is refused again with the values intact.
    const Cami camins[] = {
        {"confirm button", [this] { f->BotoINTClick(); }},
        {"end key", [this] {
             int tecla = Qt::Key_End;
             f->FormKeyDown(tecla, Qt::NoModifier);
         }},
    };
    for (const Cami& c : camins) {
        SCOPED_TRACE(c.nom);
        f->Missatges.clear();
        // The focus on no field: the end key belongs to the bar.
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
        QApplication::processEvents();
        c.grava();
        QApplication::processEvents();
        EXPECT_EQ(f->Missatges, QList<int>{TextPromocioQuantitatsCreuades});
        EXPECT_EQ(f->Codi->text().trimmed(), QStringLiteral("VERANO"));
        EXPECT_EQ(f->AmbitTriat(), QStringLiteral("S"));
        EXPECT_EQ(f->Codigo_Numero->text().trimmed(), QStringLiteral("120"));
        EXPECT_EQ(E("CantMin")->text().trimmed(), QStringLiteral("10"));
        EXPECT_EQ(E("CantMax")->text().trimmed(), QStringLiteral("2"));
        // Only that something remains is asked, which leaves the editor free to format the price.
        EXPECT_FALSE(E("PVENTA1")->text().trimmed().isEmpty());
        EXPECT_NE(f->Estat(), etBuit);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDPRM WHERE O_CANT_MAX IS NOT NULL")).toInt(), 0);
    }
    f->Missatges.clear();
    // With 10 to 20 the bounds are in order; nothing else is typed again, so the section saved
    // below is the one kept through both refusals.
    E("CantMax")->setText(QStringLiteral("20"));
    f->BotoINTClick();
    QApplication::processEvents();
    EXPECT_TRUE(f->Missatges.isEmpty());
    EXPECT_EQ(VariantAMoneda(Valor(QStringLiteral("SELECT O_CANT_MAX FROM KDPRM WHERE O_NOMPRO='VERANO'"))).toDouble(), 20.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT O_COD_SEC FROM KDPRM WHERE O_NOMPRO='VERANO'")).toInt(), 120);
}

TEST_P(FinestraPromocions, SalesmanAndSupplierArePromptsLinkedToTheirFiles)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    // The promotion below starts with salesman 3; number 7 is there to be changed to later.
    Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (3,'Marta')"));
    Executa(QStringLiteral("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE) VALUES (7,'Luis')"));
    Executa(QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (12345,'Cafés del Sur')"));
    Executa(QStringLiteral("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_NUM_VEN,O_NUM_PRO,O_CONFIRMA,O_CANT_SC,O_CLAVE,"
                           "O_P_VENTA1) VALUES ('P1','A','CAFE',3,12345,'N',0,0,1.125)"));
    // The table holds pointers to the window's own prompts and serves two loops: one for the
    // values shown, one for the linked keys.
    struct Cas {
        tZ72Preg* prompt;
        const char* camp;
        int digits;
        int operacio;
        int taula;
        const char* valor;
        const char* nom;
    } casos[] = {
        {f->Venedor, "O_NUM_VEN", 2, 21012, NumTaulaKDVEN, "3", "Marta"},
        {f->Proveidor, "O_NUM_PRO", 5, 21011, NumTaulaKDPRO, "12345", "Cafés del Sur"},
    };
    // A shown promotion: each prompt holds its number and shows the name beside it.
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("P1"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    // The name exists this time, so the same Return key shows the promotion instead of creating
    // one.
    ASSERT_EQ(f->Estat(), etMostra);
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.camp);
        EXPECT_EQ(c.prompt->CampTaula(), QString::fromLatin1(c.camp));
        EXPECT_EQ(c.prompt->MaxLength(), c.digits);
        EXPECT_EQ(c.prompt->TextSenseFormat().trimmed(), QString::fromLatin1(c.valor));
        EXPECT_EQ(c.prompt->TexteDescripcio().trimmed(), QString::fromUtf8(c.nom));
    }
    // The focus inside a prompt links F2 to its file (by the user's access) and F3 to its table;
    // a click on F2 hands the linked operation to the program's runner (the main window runs it
    // as its menu entry, and says so when that file is not in the program yet).
    QList<int> operacions;
    // The hook is static, shared by the buttons, and here it only notes the operation, so no other
    // window opens.
    tZ72SpeedButton::OnExecutaOperacioPrograma = [&operacions](int op) { operacions.append(op); };
    // The lambda refers to a local list, so the hook must be emptied on every way out, a failed
    // ASSERT included, or later clicks would write to a list that is gone.
    const auto treu = qScopeGuard([] { tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr; });
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.camp);
        f->activateWindow();
        c.prompt->SetFocus();
        QApplication::processEvents();
        // The focus may land on a widget inside the prompt, so ancestry is tested and not
        // equality.
        ASSERT_TRUE(c.prompt->isAncestorOf(QApplication::focusWidget()));
        tModificacionsAFerAControls m;
        f->PreparaModificacions(m);
        EXPECT_EQ(m[tBotoF2].pTag, c.operacio);
        EXPECT_EQ(m[tBotoF2].pEnllac, c.operacio);
        EXPECT_TRUE(m[tBotoF2].pEnabled);
        EXPECT_EQ(m[tBotoF3].pF3BuscarATaula, c.taula);
        // PreparaModificacions only filled the local m; this call brings the real buttons up to
        // date for the focused prompt. A disabled button ignores click(), hence the ASSERT before
        // it.
        f->RefrescaBotonsSegonsPosicio();
        operacions.clear();
        ASSERT_TRUE(f->BotoF2->isEnabled());
        f->BotoF2->click();
        EXPECT_EQ(operacions, QList<int>{c.operacio});
    }
    // A changed salesman is saved.
    f->BotoINIClick();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etModificant);
    // Only the salesman changes; the supplier is read back too, to prove that the save leaves
    // 12345 alone.
    f->Venedor->SetText(QStringLiteral("7"));
    f->BotoFINClick();
    EXPECT_TRUE(f->Missatges.isEmpty());
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT O_NUM_VEN FROM KDPRM WHERE O_NOMPRO='P1'")).toInt(), 7);
    EXPECT_EQ(Valor(QStringLiteral("SELECT O_NUM_PRO FROM KDPRM WHERE O_NOMPRO='P1'")).toInt(), 12345);
    f->grab().save(QDir::tempPath() + QStringLiteral("/promocion-prompts-%1.png").arg(int(GetParam())));

    // The global-edit grid shows the money columns with the company's price decimals.
    Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=3"));
    context.RefrescaValorsTaulaINI();
    f->PosaTotEnBlanc();
    f->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->EdGlo)));
    f->PageControl->setCurrentWidget(f->EdGlo);
    QApplication::processEvents();
    ASSERT_TRUE(f->EnEdicioGlobal()) << respostes.Textos.join(QStringLiteral(" | ")).toStdString();
    const QStringList camps = f->CampsEdGlo();
    ASSERT_TRUE(f->DBGrid->OnObtePropietatsDBCelda);
    // O_NUM_VEN is the counter-example: a plain number must keep 0 decimals while the two money
    // columns get 3.
    for (const char* camp : {"O_P_VENTA1", "O_PREC_MAX", "O_NUM_VEN"}) {
        SCOPED_TRACE(camp);
        // indexOf gives -1 for a missing field, which the next check stops before it is used as a
        // column.
        const int col = camps.indexOf(QLatin1String(camp));
        ASSERT_GE(col, 0);
        tZ72GridPropietatsCelda p;
        // The grid's callback is called directly, so the decimals are checked without relying on
        // what is painted.
        f->DBGrid->OnObtePropietatsDBCelda(f->DBGrid, p, col, {}, {});
        EXPECT_EQ(p.Decimals, QLatin1String(camp) == QLatin1String("O_NUM_VEN") ? 0 : 3);
    }
    f->grab().save(QDir::tempPath() + QStringLiteral("/promocion-edglo-%1.png").arg(int(GetParam())));
    // Goes back to the first page so that the window is no longer in global edit when TearDown
    // closes its tables.
    f->PageControl->setCurrentWidget(f->Mant);
    QApplication::processEvents();
}

// Parameterised tests run only when instantiated: this gives each TEST_P above one run per engine,
// with the engine as GetParam().
EMPRESA_PROVA_MOTORS(FinestraPromocions);

}  // namespace
