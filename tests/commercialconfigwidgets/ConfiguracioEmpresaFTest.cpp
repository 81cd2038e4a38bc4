// The company configuration window over every engine: what the settings row's packed columns
// show, the rules a save applies (band 3, default subaccounts, special departments), the meat
// rule refusing a save, sizes and colours switched off and on with the articles' keys, the
// unsaved size order at closing, the page keys and the size/colour dialog's checks.
#include "EmpresaProva.h"
#include "KD.Operacions.Configuracio.Dades.h"
#include "KD.Operacions.Configuracio.TallesColors.h"
#include "KD.Operacions.Configuracio.h"
#include "KD.Operacions.Configuracio_B.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// Opens the real window over a settings row with known values. Each test gets its window from Obre
// and acts on its controls, then reads KDINI and KDART with SQL to see what was really stored.
class ConfiguracioEmpresaF : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The base may have skipped or failed, and then there is no company to prepare.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set on the shared context, so TearDown sets it back to false.
        context.SetEsSupervisorReal(true);
        // Sets the values the tests measure against: zero subaccounts to be shown blank or given
        // defaults, band 3 at 4 and 0.5, and size and colour off. The titles go in as a parameter,
        // already packed, with the second starting at character 15.
        Executa("UPDATE KDINI SET I_EMPRESA='BAR PRUEBA', I_VEN_CV1='K', I_VEN_CV2='K', I_VEN_CV12='', "
                "I_VEN_TIT=:T, I_EMB_TRA='N', I_SUP_IRPF='N', I_IVA1=21, I_RE1=5.2, I_IVA3=4, I_RE3=0.5, "
                "I_SCCOIVA=0, I_SCVENT3=0, I_SCVENT9=70000000, I_SCVENT8=70000000, I_DEC_PREC=2, I_DEC_CANT=0, "
                "I_CRM_H_L='0900130015001900', I_PRECLI='S', I_IMAGENES='N', I_TALL_COL='N', I_OTALL='XS|S|M|L|XL|XXL', I_OCOL=''",
                {{"T", QString("Lote") + QString(11, u' ') + "Caducidad"}});
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        // The pointer is null if the test has already closed or deleted the window, and deleting
        // null does nothing. Events still pending are processed before the base takes the company
        // down.
        delete finestra.data();
        Processa();
        context.SetEsSupervisorReal(false);
        EmpresaProva::TearDown();
    }
    TKDEMCOF* Obre()
    {
        auto* f = CreaFinestra<TKDEMCOF>(OperacioOpcionsEmpresa, tZ72Opcions());
        // Kept before anything else is done, so that TearDown can delete the window even if a
        // later step fails.
        finestra = f;
        f->resize(1000, 740);
        f->show();
        tZ72MissatgeEvent obra(WM_ObraTaules);
        // Sent directly instead of posted, so the tables have been opened when the call returns
        // and the test can read the controls.
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(f->Estat(), etBuit);
        return f;
    }
    QString Text(const char* sql) { return Valor(QString::fromLatin1(sql)).toString().trimmed(); }
    double Numero(const char* sql)
    {
        // The column may arrive as Money or as an ordinary number depending on how it is read, so
        // both are turned into a double.
        const QVariant v = Valor(QString::fromLatin1(sql));
        return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
    }

    // Becomes null by itself when the window is destroyed, which some tests do before TearDown.
    QPointer<TKDEMCOF> finestra;
};

}  // namespace

TEST_P(ConfiguracioEmpresaF, LoadsPackedColumnsAndSavesWithTheirRules)
{
    TKDEMCOF* f = Obre();
    // The single stored column is split into the two edits.
    EXPECT_EQ(f->TitolVendes1->text(), "Lote");
    EXPECT_EQ(f->TitolVendes2->text(), "Caducidad");
    EXPECT_TRUE(f->TitolVendes1->isEnabled());
    // Cells takes the column first and then the row, so this is the sales subaccount of department
    // 3.
    EXPECT_TRUE(f->SbcDepart->Cells(2, 3).isEmpty()) << "a zero subaccount shows blank";
    EXPECT_EQ(f->SbcDepart->Cells(0, 4), "Departamento 4");
    EXPECT_TRUE(f->SbcComptab->Cells(1, 0).isEmpty());
    // The pre-customer option shows, as stored.
    EXPECT_FALSE(f->CBPreClients->isHidden());
    EXPECT_TRUE(f->CBPreClients->Checked());

    // Packaging and transport on: departments 9 and 8, band 3 from band 1.
    f->RBEmbalatges->SetItemIndex(0);
    // The click handler is called by hand after the index is set, so that the rules of a user's
    // click run.
    f->RBEmbalatges->OnClick(f->RBEmbalatges);
    EXPECT_TRUE(f->CBEmbSup->Checked());
    EXPECT_EQ(f->DepEmb->text(), "9");
    f->NDecimals->setText("2");
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Text("SELECT I_EMB_TRA FROM KDINI"), "S");
    EXPECT_EQ(Text("SELECT I_SUP_IRPF FROM KDINI"), "N");
    // The mark went from N to S in this save, so band 3 takes the rates of band 1: 4 becomes 21
    // and 0.5 becomes 5.2.
    EXPECT_DOUBLE_EQ(Numero("SELECT I_IVA3 FROM KDINI"), 21.0);
    EXPECT_DOUBLE_EQ(Numero("SELECT I_RE3 FROM KDINI"), 5.2);
    EXPECT_EQ(Text("SELECT I_DEP_EMB FROM KDINI"), "9");
    EXPECT_EQ(Text("SELECT I_DEP_TRA FROM KDINI"), "8");
    EXPECT_EQ(Valor("SELECT I_SCVENT9 FROM KDINI").toLongLong(), 70400000);
    EXPECT_EQ(Valor("SELECT I_SCVENT8 FROM KDINI").toLongLong(), 70500000);
    EXPECT_EQ(Valor("SELECT I_SCCOIVA FROM KDINI").toLongLong(), 47200000) << "a blank VAT subaccount takes its default";
    // Department subaccounts get no default: the zero shown as blank is stored as zero again,
    // unlike the VAT one above.
    EXPECT_EQ(Valor("SELECT I_SCVENT3 FROM KDINI").toLongLong(), 0);
    EXPECT_EQ(Text("SELECT I_DEC_CANT FROM KDINI"), "2");
    // 15 characters for the first title and 9 for "Caducidad" make 24. Cutting there drops any
    // padding the column adds at the end.
    EXPECT_EQ(Valor("SELECT I_VEN_TIT FROM KDINI").toString().left(24), QString("Lote") + QString(11, u' ') + "Caducidad");
    // What this product does not show is stored as it was.
    EXPECT_EQ(Text("SELECT I_CRM_H_L FROM KDINI"), "0900130015001900");
    EXPECT_EQ(Text("SELECT I_PRECLI FROM KDINI"), "S");
    EXPECT_EQ(f->SbcComptab->Cells(1, 0), "47200000") << "the default shows after the save";

    // Supplies instead: band 3 is zero; both off: back to 4.00 and 0.50.
    f->RBPagaments->SetItemIndex(0);
    // Choosing supplies replaces packaging in the same group, so department 9 passes from
    // I_DEP_EMB to I_DEP_SUP.
    f->RBPagaments->OnClick(f->RBPagaments);
    f->BotoFINClick();
    Processa();
    EXPECT_DOUBLE_EQ(Numero("SELECT I_IVA3 FROM KDINI"), 0.0);
    EXPECT_EQ(Text("SELECT I_DEP_SUP FROM KDINI"), "9");
    // Supplies were on in the last save and now both marks go off, and that change is what brings
    // band 3 back to 4 and 0.5.
    f->CBEmbSup->SetChecked(false);
    f->BotoFINClick();
    Processa();
    EXPECT_DOUBLE_EQ(Numero("SELECT I_IVA3 FROM KDINI"), 4.0);
    EXPECT_DOUBLE_EQ(Numero("SELECT I_RE3 FROM KDINI"), 0.5);
    EXPECT_EQ(Text("SELECT I_EMB_TRA FROM KDINI") + Text("SELECT I_SUP_IRPF FROM KDINI"), "NN");
    // The saves leave this mark in the window's options, where the code that holds them can read
    // it.
    EXPECT_EQ(f->Opcions.fBuscaValorOpcio("DatosModificados").toString(), "S");
    // The pre-customer option is saved like the others.
    ASSERT_TRUE(f->CBPreClients->isEnabled());
    f->CBPreClients->SetChecked(false);
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Text("SELECT I_PRECLI FROM KDINI"), "N");
}

TEST_P(ConfiguracioEmpresaF, MeatWithoutItsSalesFieldSavesNothing)
{
    Executa("UPDATE KDINI SET I_S_CARNIC='S'");
    TKDEMCOF* f = Obre();
    // The row stores K in this field; R comes from the meat option being applied on loading.
    EXPECT_EQ(f->ComboVendes1->ValorFitxer(), "R") << "meat by-products put their price in sales field 1";
    // Neither sales field holds R now, which is what the save refuses. The images box is changed
    // as well, to see whether any part of the save gets through.
    f->ComboVendes1->SetValorFitxer("D");
    f->ComboVendes2->SetValorFitxer("F");
    f->CBImatges->SetChecked(true);
    // Queues the answer to the message the save will show and keeps its text for the checks.
    RespostesMissatges respostes({"Aceptar"});
    f->BotoFINClick();
    Processa();
    // ASSERT, because the next line takes the first text of the list.
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains("Cárnicos")) << respostes.Textos.first().toStdString();
    // The refusal comes before anything is written: the images option stays N and field 1 keeps
    // its stored K, not the D chosen in the window.
    EXPECT_EQ(Text("SELECT I_IMAGENES FROM KDINI"), "N");
    EXPECT_EQ(Text("SELECT I_VEN_CV1 FROM KDINI"), "K");
    // With R back in a field the save goes through.
    f->ComboVendes1->SetValorFitxer("R");
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Text("SELECT I_IMAGENES FROM KDINI"), "S");
    EXPECT_EQ(Text("SELECT I_VEN_CV1 FROM KDINI"), "R");
}

TEST_P(ConfiguracioEmpresaF, SizesAndColoursSwitchedOnAndOffRekeyTheArticles)
{
    for (const char* c : {"CAM L AZUL", "CAM S ROJO", "TAZA"})
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (:C,:C)", {{"C", QString::fromLatin1(c)}});
    TKDEMCOF* f = Obre();
    // The button depends on the size and colour option and is enabled as soon as the box is
    // ticked, before any save.
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    f->CBTallesColors->SetChecked(true);
    Processa();
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    // A new order accepted in the dialog is stored at once and, once saved, keys the articles.
    ASSERT_TRUE(f->AcceptaOrdreTallesColors("S|M|L", "ROJO|AZUL"));
    // The order reaches KDINI before the save, while the articles get their keys from the save
    // that follows.
    EXPECT_EQ(Text("SELECT I_OTALL FROM KDINI"), "S|M|L");
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Text("SELECT I_TALL_COL FROM KDINI"), "S");
    EXPECT_EQ(Text("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='CAM L AZUL'"),
              ClauOrdreTallaColor("CAM L AZUL", {"S", "M", "L"}, {"ROJO", "AZUL"}).trimmed());
    // By plain text "CAM L" comes before "CAM S". The keys reverse that because S is first in the
    // accepted list.
    EXPECT_LT(Valor("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='CAM S ROJO'").toString(),
              Valor("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='CAM L AZUL'").toString());
    // Off again: every article is its own key.
    f->CBTallesColors->SetChecked(false);
    f->BotoFINClick();
    Processa();
    // With the option off a key has to equal its code, so no article may differ.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_OTALLCOL<>A_CODIGO").toInt(), 0);
}

TEST_P(ConfiguracioEmpresaF, AnArticleHeldElsewhereKeepsItsKeyAndTheCountIsShown)
{
    // Two articles fit in a single batch, so a lock on one of them leaves both unordered.
    for (const char* c : {"CAM L AZUL", "CAM S ROJO"})
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (:C,:C)", {{"C", QString::fromLatin1(c)}});
    TKDEMCOF* f = Obre();
    // The held article makes the ordering wait for its lock to its end: a second, not the ten a
    // till waits.
    f->SegonsEsperaBloqueigArticles = 1;
    f->CBTallesColors->SetChecked(true);
    Processa();
    ASSERT_TRUE(f->AcceptaOrdreTallesColors("S|M|L", "ROJO|AZUL"));
    // Another workstation holds an article while the save orders them.
    dal::Connection altra;
    // The same parameters but a separate connection, so the lock belongs to another session and
    // the save really has to wait for it.
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    ASSERT_TRUE(altra.StartTransaction());
    // Nothing changes in the row; the open transaction keeps it locked until the rollback.
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDART SET A_OTALLCOL=A_CODIGO WHERE A_CODIGO='CAM S ROJO'"));
    {
        RespostesMissatges respostes({"Aceptar"}, "Aceptar");
        f->BotoFINClick();
        Processa();
        // One message for the whole save. It counts 2 articles although just one is locked,
        // because the batch is left as a whole.
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().startsWith("No se han podido ordenar 2 artículos"))
            << respostes.Textos.first().toStdString();
    }
    // The lock goes before the articles are counted, so that the count cannot be held up by it.
    altra.Rollback();
    altra.Close();
    // The option is saved; the batch's articles keep their keys, to be ordered by the next save.
    EXPECT_EQ(Text("SELECT I_TALL_COL FROM KDINI"), "S");
    // Both keys started equal to their codes, so zero differences means that neither was ordered.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_OTALLCOL<>A_CODIGO").toInt(), 0);
    EXPECT_TRUE(f->Dades->CalReferOrdreTallesColorsArticles());
}

TEST_P(ConfiguracioEmpresaF, AFailedSaveLeavesTheSizeOrderAndTheArticlesKeys)
{
    // A failed save does not go on to the size and colour follow-up: switching the option off
    // would reset every article's key while the option stays on, and switching it on would
    // write the default order over the one stored.
    const struct {
        // Each case gives the option as stored before and the value the box takes in the save that
        // fails.
        const char* cas;
        const char* abans;
        bool ara;
    } casos[] = {
        {"switched off", "S", false},
        {"switched on", "N", true},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.cas);
        // Clears the articles of the previous case, which would otherwise clash with the inserts
        // below.
        Executa("DELETE FROM KDART");
        // P|G is not the default order, so a default written over it would be noticed.
        Executa("UPDATE KDINI SET I_TALL_COL=:T, I_OTALL='P|G', I_OCOL='AZUL'", {{"T", QString::fromLatin1(cas.abans)}});
        // The "K " keys match neither the article's code nor a calculated key, so both a reset and
        // a new ordering would be seen.
        for (const char* c : {"CAM G AZUL", "CAM P AZUL"})
            Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL) VALUES (:C,:K)",
                    {{"C", QString::fromLatin1(c)}, {"K", QStringLiteral("K ") + QString::fromLatin1(c)}});
        context.RefrescaValorsTaulaINI();
        TKDEMCOF* f = Obre();
        // A language name longer than its column: the engine refuses the row.
        const auto propis = f->Dades->OnValorsEspecials;
        // Wraps the window's own callback so that its values are still supplied and adds one too
        // long to store. The original is captured by value, since the member is being replaced.
        f->Dades->OnValorsEspecials = [propis] {
            QVariantMap v = propis ? propis() : QVariantMap();
            v.insert("I_IDIOMA1", QString(40, u'X'));
            return v;
        };
        f->CBTallesColors->SetChecked(cas.ara);
        Processa();
        {
            // More answers than needed and a default, because the number of messages may vary. The
            // check asks for at least one.
            RespostesMissatges respostes({"Aceptar", "Aceptar", "Aceptar"}, "Aceptar");
            f->BotoFINClick();
            Processa();
            EXPECT_FALSE(respostes.Textos.isEmpty()) << "the failure is said";
        }
        EXPECT_EQ(Text("SELECT I_TALL_COL FROM KDINI"), cas.abans);
        EXPECT_EQ(Text("SELECT I_OTALL FROM KDINI"), "P|G");
        EXPECT_EQ(Text("SELECT I_OCOL FROM KDINI"), "AZUL");
        // Both articles still have their made-up keys, so the pass over the articles did not run.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_OTALLCOL LIKE 'K %'").toInt(), 2);
        // Nothing is left pending either: a failed save must not make a later one reorder the
        // articles.
        EXPECT_FALSE(f->Dades->CalReferOrdreTallesColorsArticles());
        // The failing value is taken away before the window goes.
        f->Dades->OnValorsEspecials = propis;
        {
            RespostesMissatges respostes({"No", "No"}, "No");
            // Deleted here and not in TearDown because the next case opens its own window and
            // finestra keeps just one. The answers cover whatever is asked about the unsaved
            // changes.
            delete finestra.data();
            Processa();
        }
    }
}

TEST_P(ConfiguracioEmpresaF, AnUnsavedSizeOrderAsksAndIsPutBackAtClosing)
{
    Executa("UPDATE KDINI SET I_TALL_COL='S', I_OTALL='S|M|L'");
    TKDEMCOF* f = Obre();
    // The new order is written to KDINI at once, ahead of the save, and that is why closing has
    // something to put back.
    ASSERT_TRUE(f->AcceptaOrdreTallesColors("L|M|S", ""));
    EXPECT_EQ(Text("SELECT I_OTALL FROM KDINI"), "L|M|S");
    {
        RespostesMissatges respostes({"Cancelar"});
        // Cancelling keeps the window open, so the query returns false. The second attempt below
        // then starts from the same unsaved order.
        EXPECT_FALSE(f->FormCloseQuery());
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains("Tallas")) << respostes.Textos.first().toStdString();
    }
    {
        // This time closing is accepted and the save is declined, so the order the window found on
        // opening is restored.
        RespostesMissatges respostes({"Aceptar", "No"});
        f->close();
        Processa();
    }
    EXPECT_EQ(Text("SELECT I_OTALL FROM KDINI"), "S|M|L");
}

TEST_P(ConfiguracioEmpresaF, PageKeysWrapAndTheDialogChecksItsValues)
{
    TKDEMCOF* f = Obre();
    f->PageControl->setCurrentWidget(f->Mant);
    // The key is passed by reference and the handler may change it, so it is set again before each
    // call.
    int k = Qt::Key_PageDown;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Parametres);
    k = Qt::Key_PageDown;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant) << "past the last shown page comes the first";
    k = Qt::Key_PageUp;
    f->FormKeyDown(k, Qt::NoModifier);
    // Page up wraps too: before the first page comes the last one shown.
    EXPECT_EQ(f->PageControl->currentWidget(), f->Parametres);

    tZ72Opcions o;
    // The dialog gets its lists as text with bars and gives them back through the same options, so
    // it can be tested without the main window.
    o.fPosaValorOpcio("Tallas", "XS|S|M|L|XL|XXL");
    o.fPosaValorOpcio("Colores", "");
    o.fPosaValorOpcio("AccesoEscritura", "S");
    auto* d = CreaFinestra<TKDEMCO1F>(OperacioOpcionsEmpresa, o);
    QPointer<TKDEMCO1F> guarda(d);
    d->show();
    Processa();
    ASSERT_EQ(d->ReixaTalles->RowCount(), 6);
    EXPECT_EQ(d->ReixaTalles->Cells(0, 4), "XL");
    // An empty list gives no rows, not one blank row.
    EXPECT_EQ(d->ReixaColors->RowCount(), 0);
    // Adds an empty seventh row, index 6, for the values to be checked against the six existing
    // sizes.
    d->ReixaTalles->SetRowCount(7);
    {
        RespostesMissatges respostes({"Aceptar"});
        QString v = "x l";
        // "x l" is read as XL, which is already in row 4, so the value is refused with a message.
        EXPECT_FALSE(d->ValidaCela(d->ReixaTalles, 6, v, true));
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains("talla")) << respostes.Textos.first().toStdString();
        v = "xxxl";
        EXPECT_TRUE(d->ValidaCela(d->ReixaTalles, 6, v, true));
        // The accepted value is rewritten in capitals through the reference.
        EXPECT_EQ(v, "XXXL");
    }
    // The last row is left empty, and joining the rows keeps its bar: the list read below ends in
    // "XXL|".
    d->ReixaTalles->SetCells(0, 6, "");
    d->ReixaTalles->setFocus();
    d->BotoFINClick();
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio("Tallas").toString(), "XS|S|M|L|XL|XXL|");
    EXPECT_EQ(d->Opcions.fBuscaValorOpcio("ModificacioValors").toString(), "S");
    delete guarda.data();

    // Enter on an empty last size goes to the colours (one row made for them); Enter on an empty
    // last colour accepts both lists.
    tZ72Opcions o2;
    o2.fPosaValorOpcio("Tallas", "S|M");
    o2.fPosaValorOpcio("Colores", "");
    o2.fPosaValorOpcio("AccesoEscritura", "S");
    auto* d2 = CreaFinestra<TKDEMCO1F>(OperacioOpcionsEmpresa, o2);
    QPointer<TKDEMCO1F> guarda2(d2);
    d2->show();
    d2->activateWindow();
    // A window that is not active does not get the keyboard focus, so the focus checks further
    // down need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d2));
    d2->ReixaTalles->SetRowCount(3);
    d2->ReixaTalles->setFocus();
    d2->ReixaTalles->SetRow(2);
    Processa();
    k = Qt::Key_Return;
    d2->FormKeyDown(k, Qt::NoModifier);
    Processa();
    // Zero marks the key as used, so the grid does not handle Enter a second time.
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d2->ReixaColors->RowCount(), 1);
    // The focus may be on the grid itself or on the editor opened inside its cell.
    EXPECT_TRUE(d2->ReixaColors->hasFocus() || d2->ReixaColors->isAncestorOf(QApplication::focusWidget()));
    // The colour cell opened empty: the user leaves it empty.
    if (d2->ReixaColors->MostrantInplaceEdit())
        d2->ReixaColors->AmagaEditor(true);
    d2->ReixaColors->setFocus();
    Processa();
    // Brings the dialog up to date with the focus now on the colours, since Enter does different
    // things depending on the list it is pressed in.
    d2->RefrescaBotonsSegonsPosicio();
    k = Qt::Key_Return;
    d2->FormKeyDown(k, Qt::NoModifier);
    Processa();
    // Accepting from the colours returns the sizes as well, with the empty third row kept as a
    // final bar.
    EXPECT_EQ(d2->Opcions.fBuscaValorOpcio("Tallas").toString(), "S|M|");
    EXPECT_EQ(d2->Opcions.fBuscaValorOpcio("ModificacioValors").toString(), "S");
    delete guarda2.data();
}

EMPRESA_PROVA_MOTORS(ConfiguracioEmpresaF);
