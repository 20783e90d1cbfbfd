#include "shell/window_memory.h"

#include <sys/shm.h>
#include <unistd.h>

void keep_window_memory_private()
{
    shm_info info{};
    const int last = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    for (int index = 0; index <= last; index++) {
        shmid_ds segment{};
        const int id = shmctl(index, SHM_STAT, &segment);
        if (id < 0 || segment.shm_cpid != getpid())
            continue;
        segment.shm_perm.mode = 0600;
        shmctl(id, IPC_SET, &segment);
        // Removing it before the server has attached would leave the server nothing to attach.
        if (segment.shm_nattch >= 2)
            shmctl(id, IPC_RMID, nullptr);
    }
}
