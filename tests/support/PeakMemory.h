#pragma once

// The high-water mark of this process's resident memory, in kB; 0 when the system does not tell.
long peakResidentKb();
