// The search window on a real company with 10,000 customers, on every engine: the typed
// search locates on the numeric code and filters by prefix on the name, with typed text always
// matched literally (quotes and SQL fragments included); focus rules, results and errors.
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <functional>

using empresaprova::EmpresaProva;

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

constexpr int kClients = 10000;

class BuscaCerca : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure())
            return;
        Executa(S("DELETE FROM KDCLI"));
        if (EsMySQL()) {
            Executa(S("SET SESSION max_recursive_iterations = 100000"));
            Executa(S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                      "SELECT n + 1 FROM s WHERE n < 10000) SELECT n, CONCAT('CLIENTE ', LPAD(n, 5, '0')) FROM s"));
        } else {
            Executa(S("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
                      "INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:I, 'CLIENTE ' || LPAD(:I, 5, '0')); "
                      "I = I + 1; END END"));
        }
        // Names that an unbound search would break or widen.
        Executa(S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (20001, :N)"), {{S("N"), S("O'BRIEN SA")}});
        Executa(S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (20002, :N)"), {{S("N"), S("' OR 1=1 -- SL")}});
        Executa(S("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (20003, :N)"), {{S("N"), S("O'BRIEN HNOS")}});
        ASSERT_EQ(Valor(S("SELECT COUNT(*) FROM KDCLI")).toInt(), kClients + 3);
    }

    // Shows a window on parTaules and runs parCos inside it; the window is released after.
    int Mostra(const QStringList& parTaules, const std::function<void(TZ72FinestraBuscar*)>& parCos,
               const QString& parCamp = QString(), const QString& parValor = QString())
    {
        TZ72FinestraBuscar* w = CreaFinestraBuscar();
        w->Taules = parTaules;
        QTimer::singleShot(0, w, [w, parCos] {
            QApplication::processEvents();
            parCos(w);
            if (w->isVisible())
                w->BotoSpeedESCClick();
        });
        const int r = w->MostraFinestra(parCamp, parValor);
        darrerValor = w->ValorResultat();
        w->Allibera();
        return r;
    }

    static tZ72Edit* Box(TZ72FinestraBuscar* w, const QString& camp)
    {
        for (tZ72Edit* e : w->EditsCerca())
            if (e->CampTaula == camp)
                return e;
        return nullptr;
    }

    // Types a text into a box as the user would: focus, then the text.
    static void Teclea(TZ72FinestraBuscar* w, const QString& camp, const QString& text)
    {
        tZ72Edit* e = Box(w, camp);
        ASSERT_NE(e, nullptr) << camp.toStdString();
        e->setFocus();
        QApplication::processEvents();
        e->setText(text);
        QApplication::processEvents();
    }

    static int Files(TZ72FinestraBuscar* w)
    {
        return w->DBGrid->Model()->ComptaExacte();
    }

    QString darrerValor;
};

TEST_P(BuscaCerca, NumericCodeLocatesTheFirstCodeAtLeastTheTypedOneWithoutHidingRows)
{
    struct Cas {
        const char* text;
        int codi;  // expected current code
    };
    const Cas casos[] = {{"1234", 1234}, {"12", 12}, {"9999", 9999}, {"10001", 20001},
                         {"99999", 1} /* none: stays on the first row */, {"1' OR 1=1 --", 1}};
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.text);
        int files = -1;
        QString codi;
        Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
            ASSERT_TRUE(w->EsColumnaLocalitzacio(0));
            Teclea(w, S("C_NUMERO"), S(cas.text));
            files = Files(w);
            codi = w->ValorResultat();
        });
        EXPECT_EQ(files, kClients + 3);
        EXPECT_EQ(codi.toInt(), cas.codi);
    }
}

TEST_P(BuscaCerca, TextBoxFiltersByPrefixWithTheTextBoundLiterally)
{
    struct Cas {
        const char* text;
        int files;
        const char* primer;
    };
    const Cas casos[] = {
        {"CLIENTE 0012", 10, "120"},  // 00120..00129
        {"cliente 09999", 1, "9999"}, // compared in upper case
        {"O'BRIEN", 2, "20003"},      // an apostrophe is a character like any other
        {"' OR 1=1 --", 1, "20002"},  // an SQL fragment widens nothing
        {"'; DELETE FROM KDCLI; --", 0, ""},
        {"NADIE", 0, ""},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.text);
        int files = -1;
        QString primer;
        Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
            ASSERT_FALSE(w->EsColumnaLocalitzacio(1));
            Teclea(w, S("C_EMPRESA"), S(cas.text));
            files = Files(w);
            primer = files > 0 ? w->ValorResultat() : QString();

        });
        EXPECT_EQ(files, cas.files);
        EXPECT_EQ(primer, S(cas.primer));
    }
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM KDCLI")).toInt(), kClients + 3);
}

TEST_P(BuscaCerca, ATypedSearchComesInTheOrderOfTheColumnTypedIn)
{
    // Typed into the name box while the grid is still in number order (as a program or a
    // macro fills it): the page comes by name, so O'BRIEN HNOS (20003) before O'BRIEN SA (20001).
    Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
        Teclea(w, S("C_NUMERO"), QString());
        ASSERT_EQ(w->DBGrid->ColumnesOrdenades(), S("0"));
        tZ72Edit* nom = Box(w, S("C_EMPRESA"));
        ASSERT_NE(nom, nullptr);
        nom->setText(S("O'BRIEN"));
        QApplication::processEvents();
        EXPECT_EQ(w->DBGrid->ColumnesOrdenades(), S("1"));
        EXPECT_EQ(Files(w), 2);
        EXPECT_EQ(w->ValorResultat(), S("20003"));
        EXPECT_EQ(w->DBGrid->Model()->Valor(1, 0).toString().trimmed(), S("20001"));
    });
}

TEST_P(BuscaCerca, TheGridIsAsWideAsItsColumns)
{
    Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
        QTableView* vista = w->DBGrid->Vista();
        int columnes = 0;
        for (int c = 0; c < w->DBGrid->ColCount(); ++c)
            columnes += vista->isColumnHidden(c) ? 0 : vista->columnWidth(c);
        ASSERT_GT(columnes, 0);
        // Every column shows whole, and no blank band follows the last one.
        EXPECT_GE(vista->viewport()->width(), columnes);
        EXPECT_LE(vista->viewport()->width(), columnes + 2);
    });
}

TEST_P(BuscaCerca, MovingToAnotherBoxStartsANewSearch)
{
    Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
        Teclea(w, S("C_EMPRESA"), S("O'BRIEN"));
        EXPECT_EQ(Files(w), 2);
        Teclea(w, S("C_NUMERO"), S("5000"));
        EXPECT_TRUE(Box(w, S("C_EMPRESA"))->text().isEmpty());
        EXPECT_EQ(Files(w), kClients + 3);
        EXPECT_EQ(w->ValorResultat(), S("5000"));
    });
}

TEST_P(BuscaCerca, ResultsFocusAndErrors)
{
    // Without a value nor a field the second box has the focus; OK returns the row.
    QString enfocat;
    const int r = Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
        auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        enfocat = e ? e->CampTaula : QString();
        Teclea(w, S("C_EMPRESA"), S("CLIENTE 00077"));
        w->BotoSpeedINTClick();
    });
    EXPECT_EQ(enfocat, S("C_EMPRESA"));
    EXPECT_EQ(r, BuscarResultatOK);
    EXPECT_EQ(darrerValor, S("77"));

    // A predefined value goes to the code box and is located at once.
    QString valor;
    Mostra(
        {S("KDCLI")},
        [&](TZ72FinestraBuscar* w) {
            QApplication::processEvents();
            auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
            enfocat = e ? e->CampTaula + S("=") + e->text() : QString();
            valor = w->ValorResultat();
        },
        S("C_NUMERO"), S("345"));
    EXPECT_EQ(enfocat, S("C_NUMERO=345"));
    EXPECT_EQ(valor, S("345"));

    // OK on an empty list cancels.
    const int buit = Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) {
        Teclea(w, S("C_EMPRESA"), S("NADIE"));
        w->BotoSpeedINTClick();
    });
    EXPECT_EQ(buit, BuscarResultatCancelat);

    // The height left by one window is the next one's.
    TZ72FinestraBuscar* w = CreaFinestraBuscar();
    w->resize(w->width(), 555);
    w->Allibera();
    EXPECT_EQ(AlcadaFinestraBuscarRecordada(), 555);
    w = CreaFinestraBuscar();
    EXPECT_EQ(w->height(), 555);

    // No table, or one outside the dictionary.
    EXPECT_THROW(w->MostraFinestra(QString(), QString()), Exception);
    w->Taules = {S("NO_EXISTE")};
    try {
        w->MostraFinestra(QString(), QString());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), S("Tabla desconocida : NO_EXISTE"));
    }
    w->Allibera();
}

// The window system may activate the search after OK has closed it (an activation that was still
// on its way): the focus then lands on a box of the hidden window, which must not search again, or
// the caller would read another row than the one chosen.
TEST_P(BuscaCerca, TheChosenRowStaysWhenTheClosedWindowIsActivatedLate)
{
    struct Cas {
        const char* camp;
        const char* text;
        const char* codi;  // the row chosen
        int files;
    };
    const Cas casos[] = {{"C_NUMERO", "345", "345", kClients + 3}, {"C_EMPRESA", "CLIENTE 0012", "120", 10}};
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.camp);
        TZ72FinestraBuscar* w = CreaFinestraBuscar();
        w->Taules = {S("KDCLI")};
        QString triat;
        QTimer::singleShot(0, w, [&] {
            QApplication::processEvents();
            Teclea(w, S(cas.camp), S(cas.text));
            triat = w->ValorResultat();
            w->BotoSpeedINTClick();
        });
        ASSERT_EQ(w->MostraFinestra(QString(), QString()), BuscarResultatOK);
        ASSERT_EQ(triat, S(cas.codi));
        ASSERT_FALSE(w->isVisible());
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        EXPECT_EQ(w->ValorResultat(), S(cas.codi));
        EXPECT_EQ(Box(w, S(cas.camp))->text(), S(cas.text));
        EXPECT_EQ(Files(w), cas.files);
        w->Allibera();
    }
}

// The seller codes reach the grid's filter as text; the grid binds them as numbers for the
// numeric C_NUM_VEN.
TEST_P(BuscaCerca, SellersGivenWithCommas)
{
    // Customers of three sellers given with commas.
    for (int v = 1; v <= 3; ++v)
        Executa(S("INSERT INTO KDVEN (V_NUMERO) VALUES (:V)"), {{S("V"), v}});
    Executa(S("UPDATE KDCLI SET C_NUM_VEN = 1 WHERE C_NUMERO IN (10, 11)"));
    Executa(S("UPDATE KDCLI SET C_NUM_VEN = 3 WHERE C_NUMERO = 12"));
    Executa(S("UPDATE KDCLI SET C_NUM_VEN = 2 WHERE C_NUMERO = 13"));
    ASSERT_EQ(Valor(S("SELECT COUNT(*) FROM KDCLI WHERE C_NUM_VEN IN (1, 3)")).toInt(), 3);
    TZ72FinestraBuscar* w = CreaFinestraBuscar();
    w->Taules = {S("KDCLI")};
    w->MostrarClientsDeVenedor = S("1, 3");
    int files = -1;
    QTimer::singleShot(0, w, [&] {
        QApplication::processEvents();
        // The grid opens on a message the window posts to itself once shown.
        for (int i = 0; i < 50 && !w->DBGrid->Active(); ++i)
            QApplication::processEvents();
        files = Files(w);
        if (files != 3) {
            QVariantMap par;
            ADD_FAILURE() << w->DBGrid->Model()->ConstructorSQL().Where(par).toStdString() << " "
                          << w->DBGrid->Model()->LastError().message.toStdString() << " "
                          << w->LlistaFieldNames().join(QStringLiteral(",")).toStdString();
        }
        w->BotoSpeedESCClick();
    });
    EXPECT_EQ(w->MostraFinestra(QString(), QString()), BuscarResultatCancelat);
    EXPECT_EQ(files, 3);
    w->Allibera();
}

TEST_P(BuscaCerca, F3CyclesThroughTheTablesOffered)
{
    QStringList vistes;
    Mostra({S("KDCLI"), S("KDVEN"), S("KDSEC")}, [&](TZ72FinestraBuscar* w) {
        EXPECT_TRUE(w->BotoF3->isEnabled());
        for (int i = 0; i < 3; ++i) {
            w->BotoF3Click();
            QApplication::processEvents();
            vistes << w->ValorResultatTaula();
        }
    });
    EXPECT_EQ(vistes, (QStringList{S("KDVEN"), S("KDSEC"), S("KDCLI")}));
}

TEST_P(BuscaCerca, SavedLayoutAddsItsColumnsAndDropsUnknownOnes)
{
    tZ72ConfiguracioBusca cfg;
    cfg.Camps = {S("C_PERSONA"), S("NO_EXISTE"), S("C_DOMICIL")};
    GravaConfiguracioBusca(S("KDCLI"), cfg, &context);
    QStringList camps;
    Mostra({S("KDCLI")}, [&](TZ72FinestraBuscar* w) { camps = w->LlistaFieldNames(); });
    EXPECT_EQ(camps, (QStringList{S("C_NUMERO"), S("C_EMPRESA"), S("C_PERSONA"), S("C_DOMICIL")}));
}

EMPRESA_PROVA_MOTORS(BuscaCerca);

// The delete button of the postal-code lookup: only with full right on postal codes, and only
// after the user said yes.
class BuscaCodisPostals : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        // The texts database is shared: the codes 97xxx are this test's alone.
        Textos(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '97%'"));
        Textos(S("INSERT INTO CODPOST (C_CODPOSTA, C_POBLACIO) VALUES ('97001', 'QWZ BORRABLE')"));
        SetQuestionHandler([this](const QuestionRequest& r) {
            preguntes << r.text;
            return resposta;
        });
    }
    void TearDown() override
    {
        SetQuestionHandler(nullptr);
        SetConsultaNivellAcces(nullptr);
        if (context.ConnexioTextesiAnnexes().Connected())
            Textos(S("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '97%'"));
        EmpresaProva::TearDown();
    }
    void Textos(const QString& sql)
    {
        dal::Connection& c = context.ConnexioTextesiAnnexes();
        ASSERT_TRUE(c.ExecSQL(sql)) << c.LastError().message.toStdString();
        c.Commit();
    }
    int Queden()
    {
        dal::Query q(context.ConnexioTextesiAnnexes(), S("SELECT COUNT(*) FROM CODPOST WHERE C_CODPOSTA = '97001'"));
        return q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
    }

    QStringList preguntes;
    int resposta = mrNo;
};

TEST_P(BuscaCodisPostals, DeleteNeedsFullRightAndAYes)
{
    const struct {
        tZ72Acces acces;
        int resposta;
        bool actiu;
        int preguntes;
        int queden;
    } casos[] = {
        {AcLectura, mrYes, false, 0, 1},
        {AcNingun, mrYes, false, 0, 1},
        {AcTotal, mrNo, true, 1, 1},
        {AcTotal, mrYes, true, 1, 0},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(int(cas.acces));
        SetConsultaNivellAcces([&cas](int codi) {
            return codi == TZ72FinestraBuscar::DretCodisPostals ? cas.acces : AcTotal;
        });
        resposta = cas.resposta;
        preguntes.clear();
        TZ72FinestraBuscar* w = CreaFinestraBuscar();
        w->Taules = {S("CODPOST")};
        w->SetMostrarEsborrarRegistre(true);
        QTimer::singleShot(0, w, [&, w] {
            QApplication::processEvents();
            tZ72Edit* e = nullptr;
            for (tZ72Edit* caixa : w->EditsCerca())
                if (caixa->CampTaula == S("C_CODPOSTA"))
                    e = caixa;
            if (e) {
                e->setFocus();
                e->setText(S("97001"));
                QApplication::processEvents();
            }
            EXPECT_EQ(w->ValorResultat().left(5), S("97001"));
            EXPECT_EQ(w->Boto2LinA->isEnabled(), cas.actiu);
            // Reached by a key or a caller, the handler checks the right itself.
            w->Boto2LinAClick();
            QApplication::processEvents();
            w->BotoSpeedESCClick();
        });
        w->MostraFinestra(QString(), QString());
        w->Allibera();
        EXPECT_EQ(preguntes.size(), cas.preguntes);
        if (!preguntes.isEmpty()) {
            EXPECT_TRUE(preguntes.at(0).contains(S("97001"))) << preguntes.at(0).toStdString();
        }
        EXPECT_EQ(Queden(), cas.queden);
    }
}

EMPRESA_PROVA_MOTORS(BuscaCodisPostals);

}  // namespace
