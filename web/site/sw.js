// SPDX-License-Identifier: GPL-3.0-or-later
const CACHE = 'tubrix-@CACHE_VERSION@';
const FILES = [
  './',
  '@FILES@',
];
