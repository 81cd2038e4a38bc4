// The reservation book journey: after the first start a waiter opens Procesos > Reservas, books
// two tables for tonight (the same table twice, which the book points out), saves, copies the day
// to tomorrow's lunch; Informes > Reservas lists tonight's bookings on screen; the purge of the
// book removes tonight and keeps tomorrow. Then the manager reads a picture of his own into the
// ornaments of Definir operaciones > Distribución Mesas, which stores it in the company.
#include "Recorregut.h"

#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "VQ.Reserves.Manteniment.h"
#include "VQ.Taules.Generador.h"
#include "VQ.Taules.Generador.Propietats.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

QVariant Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

// Types a cell of the book's grid as the user does: the cell, its editor, Enter.
void Escriu(TVQRMMF* f, int fila, int col, const QString& text)
{
    f->Reixa->SetFocus();
    if (!f->Reixa->Posiciona(col, fila)) {
        ADD_FAILURE() << "cell " << col << "," << fila << " cannot be reached";
        return;
    }
    f->Reixa->EntraACellActual();
    QCoreApplication::processEvents();
    if (!f->Reixa->MostrantInplaceEdit()) {
        ADD_FAILURE() << "cell " << col << "," << fila << " does not edit";
        return;
    }
    f->Reixa->InplaceEdit()->setText(text);
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Back to the empty book from a shown day: the confirm button at the buttons.
void Buida(TVQRMMF* f)
{
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    QCoreApplication::processEvents();
}

int FilaFixa(TZ72LLISTF* f, const QString& text)
{
    for (int i = 0; i < f->ReixaFixes->rowCount(); ++i)
        for (int c = 0; c < f->ReixaFixes->columnCount(); ++c)
            if (f->ReixaFixes->item(i, c) && f->ReixaFixes->item(i, c)->text().contains(text))
                return i;
    return -1;
}

TEST_F(Journey, AWaiterBooksListsAndPurgesReservationsAndTheManagerAddsAPicture)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    const QString png = root.file(QStringLiteral("maceta.png"));
    {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(QColor(30, 140, 60));
        img.save(png);
    }
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        // Procesos > Reservas.
        QMdiSubWindow* sub = OpenByOperation(main, OperacioReserves);
        auto* f = sub ? qobject_cast<TVQRMMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the reservation book did not open";
            main.close();
            return;
        }
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
        main.AreaMDI()->setActiveSubWindow(sub);
        const QDate avui = f->Data();
        user.Picture(sub, QStringLiteral("reservations-empty"));
        // Tonight: Enter on today's date goes to the service; dinner, and Enter on it opens the
        // day, new and empty.
        f->Codi->setFocus();
        WaitFor([f] { return f->Codi->hasFocus(); }, 2000);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->ComboServei->hasFocus(); }, 2000);
        f->PosaServei(ServeiSopar);
        QTest::keyClick(f->ComboServei, Qt::Key_Return);
        QCoreApplication::processEvents();
        vist << QString::number(f->Reixa->RowCount());
        Escriu(f, 0, TVQRMMF::colNom, QStringLiteral("GARCIA"));
        Escriu(f, 0, TVQRMMF::colPersones, QStringLiteral("4"));
        Escriu(f, 0, TVQRMMF::colTaula, QStringLiteral("5"));
        Escriu(f, 0, TVQRMMF::colHora, QStringLiteral("2130"));
        // Down from the last line opens a new one.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Down);
        QCoreApplication::processEvents();
        Escriu(f, 1, TVQRMMF::colNom, QStringLiteral("LOPEZ"));
        Escriu(f, 1, TVQRMMF::colPersones, QStringLiteral("2"));
        // The same table again: the book says so and keeps it.
        user.ExpectMessage(QStringLiteral("Aceptar"));
        Escriu(f, 1, TVQRMMF::colTaula, QStringLiteral("5"));
        Escriu(f, 1, TVQRMMF::colHora, QStringLiteral("21"));
        Escriu(f, 1, TVQRMMF::colObservacio, QStringLiteral("Cumpleaños"));
        user.Picture(sub, QStringLiteral("reservations-tonight"));
        // End saves the day.
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='C'")).toString()
             << Valor(QStringLiteral("SELECT R_HORA FROM KDRME WHERE R_LINEA=1")).toString();
        // Insert at the buttons copies the whole day; it is pasted into tomorrow's lunch.
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        Buida(f);
        vist << QString::number(int(f->Estat()));
        // Tomorrow typed in the date, Enter to the service, lunch, Enter.
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 20000)) << "the window did not become active";
        main.AreaMDI()->setActiveSubWindow(sub);
        f->Codi->setFocus();
        WaitFor([f] { return f->Codi->hasFocus(); }, 2000);
        f->PosaData(avui.addDays(1));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->ComboServei->hasFocus(); }, 2000);
        f->PosaServei(ServeiDinar);
        QTest::keyClick(f->ComboServei, Qt::Key_Return);
        QCoreApplication::processEvents();
        f->Reixa->AmagaEditor(false);
        f->Reixa->Posiciona(0, 0);
        f->RefrescaBotonsSegonsPosicio();
        QTest::mouseClick(f->BotoINS, Qt::LeftButton);
        user.Picture(sub, QStringLiteral("reservations-pasted"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        QCoreApplication::processEvents();
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='A'")).toString();
        Buida(f);

        // Informes > Reservas: the list of tonight on screen.
        QMdiSubWindow* grup = OpenByOperation(main, OperacioInformesReserves);
        TZ72LLISTF* llistes = TZ72LLISTF::Finestra();
        if (!grup || !llistes) {
            ADD_FAILURE() << "the reservation reports did not open";
        } else {
            vist << QString::number(llistes->ReixaFixes->rowCount());
            user.Picture(grup, QStringLiteral("reservation-reports"));
            const int fila = FilaFixa(llistes, QStringLiteral("Lista de reservas"));
            llistes->ReixaFixes->setFocus();
            llistes->SeleccionaFila(llistes->ReixaFixes, fila >= 0 ? fila : 0);
            RunEventsFor(200);
            user.Picture(grup, QStringLiteral("reservation-list-questions"));
            user.Expect(QStringLiteral("TLLPreviewF"), [&user, &vist](QWidget* w) {
                auto* p = static_cast<TLLPreviewF*>(w);
                RunEventsFor(400);
                user.Picture(p, QStringLiteral("reservation-list-preview"));
                vist << QStringLiteral("preview");
                p->Cancelar->click();
            });
            QApplication::setActiveWindow(llistes->BotoINT->window());
            llistes->BotoINT->setFocus(Qt::TabFocusReason);
            WaitFor([llistes] { return llistes->BotoINT->hasFocus(); }, 1000);
            if (tZ72LISRDef* def = llistes->DefinicioFinestraActual())
                def->RefrescaBotonsSegonsPosicio();
            llistes->BotoINT->click();
            WaitFor([&user] { return user.ScriptDone(); }, 15000);
            grup->close();
            QCoreApplication::processEvents();
        }

        // The purge: everything up to tonight.
        main.AreaMDI()->setActiveSubWindow(sub);
        user.Expect(QStringLiteral("TZ72TRARF"), [&user, avui](QWidget* w) {
            auto* p = qobject_cast<TZ72TRARF*>(w);
            auto* data = p ? p->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("Fecha")) : nullptr;
            if (!data) {
                ADD_FAILURE() << "not the purge's questions";
                w->close();
                return;
            }
            data->SetTextSenseFormat(avui.toString(QStringLiteral("dd/MM/yy")));
            user.Picture(p, QStringLiteral("reservation-purge"));
            p->BotoINT->click();
        });
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toString();
        sub->close();
        QCoreApplication::processEvents();

        // The manager's own picture for the ornaments: the ornaments tool pressed twice opens its
        // template's dialog, where "Leer Imagen" reads the file.
        OnDemanaFitxerImatgeTaules = [png](QWidget*) { return png; };
        user.Expect(QStringLiteral("VQTADEFF"), [&user, &vist](QWidget* w) {
            auto* d = qobject_cast<TVQTADEFF*>(w);
            if (!d || !WaitFor([d] { return d->CarregatsObjectes; })) {
                ADD_FAILURE() << "the designer did not load";
                if (w)
                    w->close();
                return;
            }
            user.Expect(QStringLiteral("VQTADEFOF"), [&user, &vist](QWidget* o) {
                auto* dlg = qobject_cast<TVQTADEFOF*>(o);
                if (!dlg || !dlg->DrawGridImatges) {
                    o->close();
                    return;
                }
                // The new-picture cell of the grid reads the file.
                QTest::mouseClick(dlg->DrawGridImatges, Qt::LeftButton, {},
                                  dlg->RectCellaImatge(TVQTADEFAF::CellaNovaImatge).center());
                vist << QString::number(dlg->ImatgeEscollida());
                user.Picture(dlg, QStringLiteral("ornament-own-picture"));
                ScriptedUser::Click(dlg, QStringLiteral("BotoINT"));
            });
            QTest::mouseClick(d->BtnOrnamentos, Qt::LeftButton);
            QTest::mouseClick(d->BtnOrnamentos, Qt::LeftButton);
            WaitFor([&user] { return user.ScriptDone(); }, 5000);
            vist << QString::number(d->DadesPredefinidesOrnamento->Dibujo);
            tZ72ZonaAmbSprites* sala = d->ZonaActiva();
            QTest::mouseMove(sala, QPoint(200, 160));
            QTest::mouseClick(sala, Qt::LeftButton, {}, QPoint(200, 160));
            user.Picture(d, QStringLiteral("designer-own-ornament"));
            ScriptedUser::Click(d, QStringLiteral("Aceptar"));
        });
        TriggerWhenEnabled(main, 50008);
        WaitFor([] { return !TVQTADEFF::Actiu || !TVQTADEFF::Actiu->isVisible(); });
        OnDemanaFitxerImatgeTaules = nullptr;
        vist << Valor(QStringLiteral("SELECT COUNT(*) FROM KDANX WHERE X_TABLA='TPT_O'")).toString()
             << Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES WHERE M_TIPO_REG='O' AND M_DIBUJO=160")).toString();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist.join(u','), QStringLiteral("1,2,21:30,0,2,2,preview,2,160,160,1,1")) << vist.join(u',').toStdString() << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.ScriptDone());
    ExpectClean(user, user.Messages);
}

}  // namespace
