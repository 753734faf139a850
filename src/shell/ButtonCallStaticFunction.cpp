/*
 * Signs out before asking the page to reload and the application to quit, since those end the
 * session; the notice is skipped when no overlay exists.
 */
#include "shell/ButtonCallStaticFunction.h"

#include "data/PlayerDataStore.h"
#include "engine/Application.h"
#include "services/host/HostPage.h"
#include "shell/AlltimeUIManager.h"

namespace zarn {

void ButtonCallStaticFunction::Logout() {
    PlayerDataStore::Logout();
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->ShowErrorNotification("PLEASE REFRESH", false);
    services::host::HostPage::Current().Call("reload");
    engine::Application::Current().Quit();
}

} // namespace zarn
