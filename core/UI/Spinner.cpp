#include "UI/Spinner.h"

#include "Platform/Frames.h"

namespace cardroom {

Spinner::Spinner(std::string name, double time) : Image(std::move(name)), Time(time) {
    if (ActiveInHierarchy()) StartTask(Spin());
}

void Spinner::OnActivated() {
    StartTask(Spin());
}

FrameTask Spinner::Spin() {
    SetFillAmount(0);
    while (true) {
        co_await NextFrame();
        // A turn of no length would fill by infinity or nothing; such a spinner stays empty.
        if (Time <= 0) continue;
        SetFillAmount(FillAmount() + CurrentScheduler().DeltaTime() / Time);
        if (FillAmount() == 1) SetFillAmount(0);
    }
}

}  // namespace cardroom
