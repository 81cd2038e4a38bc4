#pragma once
// A thumbnail of the first page of one queued sending, drawn once per sending number into a
// picture and shown scaled inside a scroll box; a click opens the whole message.
#include <QPicture>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
namespace dal {
class Connection;
}

class TZ72DetallCorrespondencia : public QWidget {
    Q_OBJECT
public:
    explicit TZ72DetallCorrespondencia(QWidget* aOwner = nullptr);

    QScrollArea* PreviewEnvioContenedor = nullptr;
    QWidget* PreviewEnvioConteImatge = nullptr;
    QLabel* PreviewEnvioImatge = nullptr;

    bool EsCRM = false;
    dal::Connection* Connexio = nullptr;
    int ID = 0;
    double fZoomDetallEnvio = 100;
    QPicture fMetaDetallEnvio;
    int fUltimIDCarregataDetallEnvio = -1;
    QSize fTamanyPlana{794, 1123};
    QPixmap fBitmapDetallEnvio;

    // Shows a sending (ignored below 0); the rendering happens when the posted message arrives.
    void Mostra(int parID, dal::Connection* parConnexio);
    void MostraCRM(int parID, dal::Connection* parConnexio);
    void FerGran();
    void FerPetit();
    void PreviewEnvioImatgeClick();
    // Lays the picture out; a forced redraw paints it again from the stored picture.
    void Colloca(bool parForcaRedibuix);
    // The page's rich text of a sending (empty when the row or its archive is missing).
    static QByteArray MissatgeEnviament(dal::Connection& parConnexio, int parID);

    // Counts every rendering (tests); opens the whole message in place of the default window.
    int Renderitzacions = 0;
    static inline std::function<void(int parID)> OnPreview;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Renderitza();
};

// The private message that renders the current number.
inline constexpr int MissatgeRenderitzaDetall = 1124;
