// The record maintenance window: the card image, attachments and extra fields of a record.
#include "Z72.Finestres.MantenimentR.h"

#include "Z72.Finestres.MantenimentR.Intern.h"

using namespace Z72MANTRFIntern;

// --- Card image and extra fields ---

bool TZ72MANTRF::HiHaImatgesoAnnexesAnnexes() const
{
    // No query runs here: the tag of the card image control carries the answer, 1 meaning yes and
    // any other value no.
    return DonaTag(ImatgeFitxa) == 1;
}

// BotoSUPClick calls this once the back end has reported the record as deleted. The work belongs
// to the OnEsborraAnnexes hook, and without a hook nothing happens. A failure only warns, since
// the record is already gone.
void TZ72MANTRF::EsborraAnnexesRegistre()
{
    // The code field still shows the deleted record's code.
    TZ72MANTRF_B* b = BackEnd();
    const QString codi = Codi->TextSenseFormat().trimmed();
    if (!b || codi.isEmpty() || !TZ72MANTRF_B::OnEsborraAnnexes)
        return;
    QString error;
    if (!TZ72MANTRF_B::OnEsborraAnnexes(b->Context(), b->NomTaula, codi, &error))
        MostraMissatge(QStringLiteral("No se han podido borrar los anexos del registro.\n") + error, mtWarning, mbOK,
                       TagDretAccesFinestra, windowTitle(), bdAceptar);
}

// Reads the code from the table's current record, not from the editor, so text being typed in Codi
// does not alter the result. The table's first field is taken as the code.
QString TZ72MANTRF::CodiRegistreActual() const
{
    TZ72MANTRF_B* b = BackEnd();
    // The record count matters only in dsBrowse: in any other state the field is read even when
    // the count is 0.
    if (!b || !b->Taula || b->Taula->FieldCount() == 0 || (b->Taula->State() == dsBrowse && b->Taula->RecordCount() == 0))
        return QString();
    return b->Taula->FieldByName(b->Taula->FieldName(0)).toString().trimmed();
}

void TZ72MANTRF::CopiaAnnexesRegistre(const QString& parAntic, const QString& parNou, bool parMou)
{
    TZ72MANTRF_B* b = BackEnd();
    const auto& accio = parMou ? TZ72MANTRF_B::OnReanomenaAnnexes : TZ72MANTRF_B::OnCopiaAnnexes;
    // Equal codes are skipped as well as empty ones, because source and destination would be the
    // same record.
    if (!b || !accio || parAntic.isEmpty() || parNou.isEmpty() || parAntic == parNou)
        return;
    QString error;
    if (!accio(b->Context(), b->NomTaula, parAntic, parNou, &error))
        MostraMissatge((parMou ? QStringLiteral("No se han podido pasar los anexos del registro al código %1.\n")
                               : QStringLiteral("No se han podido copiar los anexos del registro al código %1.\n"))
                               .arg(parNou) +
                           error,
                       mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

bool TZ72MANTRF::HiHaAlgunCampExtraPle()
{
    // In the other states the answer is false without looking at the controls.
    if (fEstat != etModificant && fEstat != etMostra)
        return false;
    for (int i = 0; i < PageControl->count(); ++i) {
        QWidget* pagina = PageControl->widget(i);
        if (!EsPestanyaCampsExtra(pagina))
            continue;
        // Only the direct levels are searched: page, scroll area, inner widget, control. An editor
        // nested deeper, inside a group box for instance, is not seen.
        for (QScrollArea* s : pagina->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
            QWidget* interior = s->widget() ? s->widget() : s;
            for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (auto* e = qobject_cast<tZ72Edit*>(w); e && !e->text().trimmed().isEmpty())
                    return true;
                if (auto* c = qobject_cast<tZ72CheckBox*>(w); c && c->Checked())
                    return true;
                // Index 0 is a real choice, so it counts as filled; a negative index means nothing
                // is selected.
                if (auto* r = qobject_cast<tZ72RadioGroup*>(w); r && r->ItemIndex() >= 0)
                    return true;
                if (auto* m = qobject_cast<tZ72Memo*>(w); m && !m->toPlainText().isEmpty())
                    return true;
            }
        }
    }
    return false;
}

void TZ72MANTRF::MostraZoomImatge()
{
    const QPixmap imatge = ImatgeFitxa->pixmap();
    if (imatge.isNull() || imatge.width() <= 0 || imatge.height() <= 0)
        return;
    QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect monitor = pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
    auto* zoom = new QDialog(this, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    fZoomImatgeForm = zoom;
    zoom->setStyleSheet(QStringLiteral("background: black"));
    // The scale is in thousandths and the smaller ratio wins, so the whole image fits. A 400x300
    // image on a 1920x1080 monitor gives 4800 and 3600; 3600 yields 1440x1080, placed at x 240, y
    // 0. The 64-bit products avoid overflow.
    const qint64 escala = qMin(qint64(monitor.width()) * 1000 / imatge.width(),
                               qint64(monitor.height()) * 1000 / imatge.height());
    const QSize mida(int(imatge.width() * escala / 1000), int(imatge.height() * escala / 1000));
    auto* etiqueta = new QLabel(zoom);
    etiqueta->setScaledContents(true);
    etiqueta->setPixmap(imatge);
    etiqueta->setGeometry((monitor.width() - mida.width()) / 2, (monitor.height() - mida.height()) / 2, mida.width(),
                          mida.height());
    // A click or any key closes it.
    struct Tanca : QObject {
        QDialog* d;
        explicit Tanca(QDialog* dd) : QObject(dd), d(dd) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
                d->accept();
                return true;
            }
            return false;
        }
    };
    // The filter is a child of the dialog and is freed with it. It is installed on the label too,
    // because clicks on the image arrive there first.
    auto* tanca = new Tanca(zoom);
    zoom->installEventFilter(tanca);
    etiqueta->installEventFilter(tanca);
    zoom->setGeometry(monitor);
    // The call blocks until the dialog closes, so fZoomImatgeForm points to a live dialog only
    // during it and is reset after the delete.
    zoom->exec();
    delete zoom;
    fZoomImatgeForm = nullptr;
}
