// The first day of a new user, typed through the keyboard as a person types: a section with
// prices and the next one typed straight after it, an article whose code holds the letters of the
// window's buttons with its sale prices and margin, an article left in the company's section 0
// with its price, the close box on a new article, customers (a name beginning with N in the empty
// window, a repeated tax id told), and a promotion whose bounds are refused and then mended. What
// is stored is read back, and each save is said in the window's status line.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.MantenimentPRM.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Llistes.Articles.h"
#include "Llistats.Dialegs.h"
#include "Z72.Finestres.Llistats.h"
#include "KD.Clients.Regles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Money.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

// The window under the user's hand is the active one, as after a click on it: the offscreen
// platform gives no window back the keyboard when another one closes.
void Activa(QWidget* w)
{
    if (w->window()->isActiveWindow())
        return;
    w->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window())) << "the window did not become active";
}

// Gives the field the focus and types the text key by key.
void Escriu(QWidget* camp, const QString& text)
{
    Activa(camp);
    camp->setFocus(Qt::OtherFocusReason);
    Processa();
    if (auto* e = qobject_cast<QLineEdit*>(camp))
        e->selectAll();
    QTest::keyClicks(camp, text);
    Processa();
}

void Tecla(QWidget* w, Qt::Key key)
{
    Activa(w);
    QTest::keyClick(w, key);
    Processa();
}

// One value of the open company, read through the program's own connection.
QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    return q.Value(0);
}

tZ72Edit* Camp(QWidget* f, const char* nom) { return f->findChild<tZ72Edit*>(QLatin1String(nom)); }

TEST_F(Journey, TheFirstDayTypesRealData)
{
    ScriptedUser user(Pictures());
    AnswerFreshFirstStart(user, kClau);
    QStringList vist;
    QString seccio, article, preus, marge, codiPrimer, codiSegon, nifs, noms;
    QString refusada, promocio;
    bool focusRefusat = false, buscaNoOberta = false, preusOberts = false, preuEnfocat = false;
    QString segonaSeccio, estatSeccio, estatArticle, estatClient, ivaNou, preuSeccio0, preuSeccio0Obert;
    QString nomesClau, tancatPreguntat, classesClients, seriesClients, serieTickets;
    const QString llibre = root.file(QStringLiteral("articulos.xlsx"));
    bool preguntaTancar = false, codiBuit = false;
    user.AtMainWindow([&](TZ72MainF& main) {
        // A section with prices.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioSeccions);
            auto* f = sub ? qobject_cast<TKDSEMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the sections window did not open";
            Escriu(f->Codi, QStringLiteral("100"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("CAFES"));
            f->BotoFINClick();
            Processa();
            seccio = Valor(QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=100")).toString().trimmed();
            estatSeccio = f->TextEstat();
            user.Picture(sub, QStringLiteral("section-saved"));
            // The next section typed straight after the save and the green tick: its number, Enter,
            // its name.
            for (int i = 0; i < 2 && !f->Codi->text().trimmed().isEmpty(); ++i) {
                f->BotoINTClick();
                Processa();
            }
            codiBuit = f->Codi->text().trimmed().isEmpty();
            Escriu(f->Codi, QStringLiteral("200"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("BEBIDAS"));
            user.Picture(sub, QStringLiteral("second-section"));
            f->BotoFINClick();
            Processa();
            segonaSeccio = Valor(QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=200")).toString().trimmed();
            sub->close();
            Processa();
        }
        // An article whose code holds A and P, the big letters of two of the window's buttons.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
            auto* f = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the articles window did not open";
            Escriu(f->Codi, QStringLiteral("CAPUCCINO"));
            vist << f->Codi->text().trimmed();
            Tecla(f->Codi, Qt::Key_Return);
            // A restaurant's new article starts at the hospitality rate.
            ivaNou = f->TIPO_IVA->ValorFitxer();
            Escriu(f->Descrip, QStringLiteral("CAPUCCINO GRANDE"));
            Escriu(f->SECCION->Editor(), QStringLiteral("100"));
            Tecla(f->SECCION->Editor(), Qt::Key_Tab);
            preusOberts = f->P_VENTA1->isEnabled() && f->P_VENTA2->isEnabled() && f->P_VENTA3->isEnabled();
            Escriu(f->P_COMPRA, QStringLiteral("1"));
            Activa(f->P_VENTA1);
            QTest::mouseClick(f->P_VENTA1, Qt::LeftButton);
            Processa();
            // The click gave the price the focus: the typed price lands there.
            preuEnfocat = QApplication::focusWidget() == f->P_VENTA1;
            QTest::keyClicks(f->P_VENTA1, QStringLiteral("2"));
            Escriu(f->P_VENTA2, QStringLiteral("3"));
            Tecla(f->P_VENTA2, Qt::Key_Tab);
            marge = f->PRV1->text();
            user.Picture(sub, QStringLiteral("article-prices"));
            f->BotoFINClick();
            Processa();
            estatArticle = f->TextEstat();
            user.Picture(sub, QStringLiteral("article-saved"));
            article = Valor(QStringLiteral("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='CAPUCCINO'")).toString().trimmed();
            preus = QStringLiteral("%1 %2 %3")
                        .arg(Valor(QStringLiteral("SELECT A_SECCION FROM KDART WHERE A_CODIGO='CAPUCCINO'")).toInt())
                        .arg(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='CAPUCCINO'"))).toDouble())
                        .arg(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_VENTA2 FROM KDART WHERE A_CODIGO='CAPUCCINO'"))).toDouble());
            // An article left in section 0, the only one a new company has: its price is a sale
            // price, typed where the user clicks.
            f->BotoINTClick();
            Processa();
            Escriu(f->Codi, QStringLiteral("AGUA"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("AGUA MINERAL"));
            preuSeccio0Obert = f->P_VENTA1->isEnabled() ? QStringLiteral("oberta") : QStringLiteral("tancada");
            Activa(f->P_VENTA1);
            QTest::mouseClick(f->P_VENTA1, Qt::LeftButton);
            Processa();
            preuSeccio0Obert += QApplication::focusWidget() == f->P_VENTA1 ? QStringLiteral(" enfocada") : QString();
            QTest::keyClicks(f->P_VENTA1, QStringLiteral("1,5"));
            Tecla(f->P_VENTA1, Qt::Key_Tab);
            f->BotoFINClick();
            Processa();
            preuSeccio0 = QStringLiteral("%1 %2")
                              .arg(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='AGUA'"))).toDouble())
                              .arg(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_DEFINI FROM KDART WHERE A_CODIGO='AGUA'"))).toDouble());
            // The close box on a new article with only its code typed: nothing is kept, nothing asked.
            f->BotoINTClick();
            Processa();
            Escriu(f->Codi, QStringLiteral("BLANCO"));
            Tecla(f->Codi, Qt::Key_Return);
            sub->close();
            Processa();
            nomesClau = Valor(QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='BLANCO'")).toString();
        }
        // The close box on a new article with its description typed: asked, and No keeps nothing.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
            auto* f = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the articles window did not open again";
            Escriu(f->Codi, QStringLiteral("TONICA"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Descrip, QStringLiteral("TONICA"));
            const int abans = int(user.Messages.size());
            user.ExpectMessage(QStringLiteral("No"));
            sub->close();
            Processa();
            preguntaTancar = WaitFor([&user] { return user.ScriptDone(); }, 5000);
            if (user.Messages.size() > abans)
                tancatPreguntat = user.Messages.last();
            WaitFor([] { return QApplication::activeModalWidget() == nullptr; });
            Processa();
            tancatPreguntat += QStringLiteral("|") + Valor(QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='TONICA'")).toString();
        }
        // Customers: a name that begins with N typed in the empty window is text, not the button
        // "Buscar por NIF"; two customers with one tax id, the second told.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioClients);
            auto* f = sub ? qobject_cast<TKDCLMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the customers window did not open";
            Escriu(f->Descrip, QStringLiteral("NINA"));
            buscaNoOberta = QApplication::activeModalWidget() == nullptr;
            vist << f->Descrip->text().trimmed();
            f->Descrip->clear();
            auto crea = [&](const QString& nom, QString& codi) {
                f->Codi->setFocus();
                f->Codi->clear();
                Tecla(f->Codi, Qt::Key_Return);
                codi = f->Codi->TextSenseFormat().trimmed();
                Escriu(f->Descrip, nom);
                Escriu(Camp(f, "NIF"), QStringLiteral("B12345674"));
                Tecla(Camp(f, "NIF"), Qt::Key_Tab);
                f->BotoFINClick();
                Processa();
                f->BotoINTClick();
                Processa();
            };
            crea(QStringLiteral("BAR LA PLAZA"), codiPrimer);
            estatClient = f->TextEstat();
            crea(QStringLiteral("CAFE NORTE"), codiSegon);
            // A new customer's VAT class takes each article's own rate; its invoices number in a
            // series of their own, never the tickets'.
            classesClients = Valor(QStringLiteral("SELECT MIN(C_CL_IVA) FROM KDCLI WHERE C_NUMERO IN (%1,%2)").arg(codiPrimer, codiSegon))
                                 .toString()
                                 .trimmed();
            seriesClients = Valor(QStringLiteral("SELECT MAX(C_SER_FAC) FROM KDCLI")).toString().trimmed();
            serieTickets = Valor(QStringLiteral("SELECT I_SER_FACT FROM KDINI")).toString().trimmed();
            nifs = Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NIF='B12345674'")).toString();
            noms = Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=") + codiSegon).toString().trimmed();
            sub->close();
            Processa();
        }
        // A promotion whose bounds are crossed: refused with every value kept, then mended and saved.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioPromocions);
            auto* f = sub ? qobject_cast<TKDPOMF*>(sub->widget()) : nullptr;
            ASSERT_NE(f, nullptr) << "the promotions window did not open";
            Escriu(f->Codi, QStringLiteral("VERANO"));
            Tecla(f->Codi, Qt::Key_Return);
            Escriu(f->Codigo_Numero, QStringLiteral("CAPUCCINO"));
            Escriu(Camp(f, "CantMin"), QStringLiteral("10"));
            Escriu(Camp(f, "CantMax"), QStringLiteral("2"));
            Activa(f->BotoINT);
            QTest::mouseClick(f->BotoINT, Qt::LeftButton);
            Processa();
            refusada = QStringLiteral("%1|%2|%3|%4")
                           .arg(f->Codi->text().trimmed(), f->Codigo_Numero->text().trimmed(),
                                Camp(f, "CantMin")->text().trimmed(), Camp(f, "CantMax")->text().trimmed());
            // The field at fault has the window's focus (the keyboard's once the window is active).
            focusRefusat = f->window()->focusWidget() == Camp(f, "CantMin");
            user.Picture(sub, QStringLiteral("promotion-refused"));
            Escriu(Camp(f, "CantMax"), QStringLiteral("20"));
            Activa(f->BotoINT);
            QTest::mouseClick(f->BotoINT, Qt::LeftButton);
            Processa();
            dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                         QStringLiteral("SELECT O_COD_ART,O_CANT_MIN,O_CANT_MAX FROM KDPRM WHERE O_NOMPRO='VERANO'"));
            if (q.Open() && !q.Eof())
                promocio = QStringLiteral("%1 %2 %3")
                               .arg(q.Value(0).toString().trimmed())
                               .arg(VariantAMoneda(q.Value(1)).toDouble())
                               .arg(VariantAMoneda(q.Value(2)).toDouble());
            sub->close();
            Processa();
        }
        // Listados > Artículos: the article list to a workbook with titles, read back with openpyxl.
        {
            QMdiSubWindow* sub = OpenByOperation(main, OperacioLlistatsArticles);
            TZ72LLISTF* l = TZ72LLISTF::Finestra();
            ASSERT_TRUE(sub != nullptr && l != nullptr) << "the article lists did not open";
            l->ReixaFixes->setFocus();
            l->SeleccionaFila(l->ReixaFixes, 0);
            RunEventsFor(200);
            user.Picture(sub, QStringLiteral("article-lists"));
            user.Expect(QStringLiteral("tLLExportDialog"), [&](QWidget* e) {
                auto* x = static_cast<tLLExportDialog*>(e);
                for (const QString& filtre : x->nameFilters())
                    if (filtre.contains(QStringLiteral("con Títulos (*.xlsx)")))
                        x->selectNameFilter(filtre);
                if (auto* nom = x->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nom->setText(llibre);
                user.Picture(x, QStringLiteral("article-list-export"));
                x->accept();
            });
            FocusRunButton(l->BotoINT, l->DefinicioFinestraActual());
            l->BotoF4->click();
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
            WaitFor([&] { return QFile::exists(llibre); }, 15000);
            sub->close();
            Processa();
        }
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    // The workbook: one row of titles, the columns' own; every value under its title, the article
    // with no sale price 2 or 3 included; numbers as numbers.
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("openpyxl")));
    const QString fulla = testsupport::RunProgram(
        testsupport::DebianPython(),
        {QStringLiteral("-c"),
         QStringLiteral("import openpyxl,sys\n"
                        "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                        "files = list(s.iter_rows(values_only=True))\n"
                        "print('|'.join(str(x) for x in files[0]))\n"
                        "t = list(files[0])\n"
                        "for f in files[1:]:\n"
                        "  if f[0] in ('CAPUCCINO', 'AGUA'):\n"
                        "    print(' '.join('%s=%r' % (t[i], f[i]) for i in range(1, len(t))))\n"),
         llibre});
    EXPECT_EQ(fulla.section(u'\n', 0, 0), QStringLiteral("Código|Descripción|Sección|Proveedor|IVA %")) << fulla.toStdString();
    // The water has no section and no supplier: its VAT stays under its own title; sections and VAT
    // are numbers.
    EXPECT_TRUE(fulla.contains(QStringLiteral("Descripción='AGUA MINERAL' Sección=None Proveedor=None IVA %=10\n")))
        << fulla.toStdString();
    EXPECT_TRUE(fulla.contains(QStringLiteral("Descripción='CAPUCCINO GRANDE' Sección=100 Proveedor=None IVA %=10\n")))
        << fulla.toStdString();
    EXPECT_EQ(seccio, QStringLiteral("CAFES"));
    EXPECT_TRUE(codiBuit);
    EXPECT_EQ(segonaSeccio, QStringLiteral("BEBIDAS"));
    EXPECT_TRUE(user.Messages.filter(QStringLiteral("Parámetro")).isEmpty()) << user.Messages.join(" | ").toStdString();
    // Each save said in the status line, naming what was saved.
    EXPECT_EQ(estatSeccio, QStringLiteral("Grabado: 100 CAFES"));
    EXPECT_EQ(estatArticle, QStringLiteral("Grabado: CAPUCCINO CAPUCCINO GRANDE"));
    EXPECT_TRUE(estatClient.startsWith(QStringLiteral("Grabado: ")) && estatClient.endsWith(QStringLiteral("BAR LA PLAZA")))
        << estatClient.toStdString();
    EXPECT_EQ(ivaNou, QStringLiteral("2"));
    EXPECT_EQ(preuSeccio0Obert, QStringLiteral("oberta enfocada"));
    EXPECT_EQ(preuSeccio0, QStringLiteral("1.5 0"));
    EXPECT_EQ(nomesClau, QStringLiteral("0"));
    EXPECT_TRUE(preguntaTancar) << "closing a new article with its description typed asked nothing";
    EXPECT_TRUE(tancatPreguntat.contains(QStringLiteral("¿Desea grabar las modificaciones?"))) << tancatPreguntat.toStdString();
    EXPECT_TRUE(tancatPreguntat.endsWith(QStringLiteral("|0"))) << tancatPreguntat.toStdString();
    EXPECT_EQ(classesClients, QStringLiteral("D"));
    EXPECT_EQ(seriesClients, QStringLiteral("A"));
    EXPECT_EQ(serieTickets, QStringLiteral("B"));
    EXPECT_EQ(vist, (QStringList{QStringLiteral("CAPUCCINO"), QStringLiteral("NINA")}));
    EXPECT_TRUE(preusOberts);
    EXPECT_TRUE(preuEnfocat);
    EXPECT_EQ(article, QStringLiteral("CAPUCCINO GRANDE"));
    EXPECT_EQ(preus, QStringLiteral("100 2 3"));
    // A new article's price 1 holds the hospitality rate of 10 %: net 2 / 1,10 = 1,82, margin
    // (1,82 - 1) / 1,82.
    EXPECT_EQ(marge, QStringLiteral("45,05"));
    EXPECT_TRUE(buscaNoOberta);
    EXPECT_FALSE(codiPrimer.isEmpty());
    EXPECT_NE(codiPrimer, codiSegon);
    EXPECT_EQ(nifs, QStringLiteral("2"));
    EXPECT_EQ(noms, QStringLiteral("CAFE NORTE"));
    EXPECT_EQ(refusada, QStringLiteral("VERANO|CAPUCCINO|10|2"));
    EXPECT_TRUE(focusRefusat);
    EXPECT_EQ(promocio, QStringLiteral("CAPUCCINO 10 20"));
    // The messages the user met: the repeated tax id naming the first customer, the crossed
    // bounds once.
    const QStringList nif = user.Messages.filter(QStringLiteral("NIF"));
    ASSERT_EQ(nif.size(), 1) << user.Messages.join(" | ").toStdString();
    EXPECT_TRUE(nif.first().endsWith(QLatin1Char(' ') + codiPrimer)) << nif.first().toStdString();
    EXPECT_EQ(user.Messages.filter(QStringLiteral("La cantidad máxima es menor que la mínima.")).size(), 1)
        << user.Messages.join(" | ").toStdString();
    ExpectClean(user, user.Messages);
}

}  // namespace
